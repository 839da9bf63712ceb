/*
 * Turns the object about its z axis each frame; the minus makes positive speeds clockwise.
 */
#include "sdk/wallet/views/InfiniteRotateBehaviour.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tarvix {

void InfiniteRotateBehaviour::LateUpdate() {
    GetTransform()->Rotate({0.0f, 0.0f, -_rotationSpeed * engine::Time::SmoothDeltaTime()});
}

}  // namespace Tarvix
