#pragma once

#include "engine/core/ComponentOf.h"

namespace services {

// The mediation stand-in's per-frame hook, on its persistent object: it advances the simulated
// loads and the advertisement on screen by the frame's unscaled time (a paused game still plays
// its advertisements), then delivers the events they raised.
class AdRunner : public engine::ComponentOf<AdRunner> {
protected:
    void Update() override;
};

}  // namespace services
