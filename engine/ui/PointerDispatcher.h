#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/render/InputEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

// Turns the primary button's pointer events into handler calls (see PointerHandlers.h): down to
// the object hit, up to the same handler, a click when the release lands on the handler that
// was pressed and no drag took the press, and begin-drag, drag and end-drag once the press has
// moved DragThreshold pixels; the wheel goes to the scroll handler under the pointer. A drag taken by another handler than the pressed one (a scroll
// view under a button) ends the press without a click. Handler exceptions are logged.
class PointerDispatcher {
public:
    static constexpr float DragThreshold = 8.0f;

    void Handle(const InputEvent& event, Vector2 screenSize);

private:
    void Press(const PointerEventData& data, Vector2 screenSize);
    void Move(PointerEventData data);
    void Release(const PointerEventData& data, Vector2 screenSize);
    void Scroll(const PointerEventData& data, Vector2 screenSize);
    void CancelPress(const PointerEventData& data);
    // Ends a drag in progress and forgets the press.
    void EndPress(const PointerEventData& data);

    bool _pressed = false;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
    WeakRef<Component> _downTarget;
    WeakRef<Component> _clickTarget;
    WeakRef<Component> _dragTarget;
    bool _dragging = false;
};

}  // namespace engine
