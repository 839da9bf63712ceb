#pragma once

#include "engine/core/ComponentOf.h"

namespace Tarvix {

// Turns its object clockwise, as the player sees it, at a steady speed: loading icons.
class InfiniteRotateBehaviour : public engine::ComponentOf<InfiniteRotateBehaviour> {
public:
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }

protected:
    // After every regular update, so the turn of a frame is the last word on the object.
    void LateUpdate() override;

private:
    float _rotationSpeed = 0.0f;
};

}  // namespace Tarvix
