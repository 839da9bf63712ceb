#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/InputEvent.h"

namespace engine {

// What a pointer handler is told. Positions are screen points (logical pixels, y down).
struct PointerEventData {
    Vector2 position;
    // Movement since the previous event of this press.
    Vector2 delta;
    Vector2 pressPosition;
    PointerButton button = PointerButton::Primary;
    // Wheel events: positive y scrolls content up.
    Vector2 scrollDelta;
};

}  // namespace engine
