#pragma once

#include "engine/core/ComponentOf.h"

namespace game {

// Removes its object after a number of seconds of game time: puffs left in the air, floating
// labels, bursts.
class DestroyAfter : public engine::ComponentOf<DestroyAfter> {
public:
    DestroyAfter() = default;
    explicit DestroyAfter(float seconds) : _seconds(seconds) {}

    float Seconds() const { return _seconds; }
    void SetSeconds(float seconds) { _seconds = seconds; }

protected:
    void Update() override;

private:
    float _seconds = 1.0f;
    float _elapsed = 0.0f;
};

}  // namespace game
