#pragma once

#include "engine/core/ComponentOf.h"

namespace game {

// A cloud drifting right across the sky a little every frame; past the right edge it comes back
// from far left at a new height and speed.
class Cloud : public engine::ComponentOf<Cloud> {
public:
    int cloudSpeed = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
