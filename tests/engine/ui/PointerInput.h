#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/NullRenderer.h"

// What a finger does on screen, queued on the renderer the way the window's event pump hands
// events over, so the frame loop's input pass dispatches them as it would real ones.
inline void QueuePointer(engine::NullRenderer& renderer, engine::InputEventType type, engine::Vector2 at) {
    engine::InputEvent event;
    event.type = type;
    event.x = at.x;
    event.y = at.y;
    event.button = engine::PointerButton::Primary;
    renderer.QueueEvent(event);
}

// A press and a release at one point; the next frame sees a click there.
inline void QueueTap(engine::NullRenderer& renderer, engine::Vector2 at) {
    QueuePointer(renderer, engine::InputEventType::PointerDown, at);
    QueuePointer(renderer, engine::InputEventType::PointerUp, at);
}
