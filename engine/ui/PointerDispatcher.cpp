/*
 * Tracks one press of the primary button from down to release and calls the handlers it concerns.
 * Press picks the down, click and drag targets once by a hit test; Move and Release then work with
 * those, so events keep going to them even after the pointer has left the object. Release and
 * CancelPress both finish through EndPress, which clears the shared press state. The wheel stands
 * apart and is hit-tested on each event.
 */
#include "engine/ui/PointerDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Raycaster.h"

#include <exception>
#include <string>

namespace engine {

namespace {

// The first active and enabled component implementing Handler on the object or an ancestor.
template <typename Handler>
Component* FindHandler(GameObject* object) {
    // The search starts at the object itself and climbs, so a press on a button's label reaches
    // the button above it. A null object gives null.
    for (GameObject* node = object; node != nullptr; node = node->Parent()) {
        for (Handler* handler : node->GetComponents<Handler>()) {
            auto* component = dynamic_cast<Component*>(handler);
            if (component != nullptr && component->IsActiveAndEnabled()) {
                return component;
            }
        }
    }
    return nullptr;
}

template <typename Handler, typename Call>
void Send(Component* target, const char* what, Call&& call) {
    // A null target casts to null, so callers can pass on a failed lookup unchecked. A target
    // lacking this interface is skipped too, such as a drag target without OnBeginDrag.
    auto* handler = dynamic_cast<Handler*>(target);
    if (handler == nullptr || !target->IsActiveAndEnabled()) {
        return;
    }
    try {
        call(*handler);
    } catch (const std::exception& error) {
        Log::Error(std::string(what) + " handler failed: " + error.what());
    } catch (...) {
        Log::Error(std::string(what) + " handler failed with an unknown exception");
    }
}

}  // namespace

void PointerDispatcher::Handle(const InputEvent& event, Vector2 screenSize) {
    PointerEventData data;
    data.position = {event.x, event.y};
    data.button = event.button;
    switch (event.type) {
        case InputEventType::PointerDown:
            if (event.button == PointerButton::Primary) {
                Press(data, screenSize);
            }
            break;
        case InputEventType::PointerMove: Move(data); break;
        case InputEventType::PointerUp:
            if (event.button == PointerButton::Primary) {
                Release(data, screenSize);
            }
            break;
        case InputEventType::Wheel:
            // The position is the one Input last recorded, so Input must already have applied the
            // pointer events that came before this one.
            data.position = Input::PointerPosition();
            data.scrollDelta = {event.wheelX, event.wheelY};
            Scroll(data, screenSize);
            break;
        case InputEventType::FocusLost:
            // The press is ended at the last known position and gives no click.
            if (_pressed) {
                data.position = _lastPosition;
                CancelPress(data);
            }
            break;
        default: break;
    }
}

void PointerDispatcher::Press(const PointerEventData& eventData, Vector2 screenSize) {
    PointerEventData data = eventData;
    data.pressPosition = data.position;
    GameObject* hit = Raycaster::Hit(data.position, screenSize);
    _pressed = true;
    _dragging = false;
    _pressPosition = data.position;
    _lastPosition = data.position;
    _clickTarget = FindHandler<IPointerClickHandler>(hit);
    _dragTarget = FindHandler<IDragHandler>(hit);
    Component* down = FindHandler<IPointerDownHandler>(hit);
    _downTarget = down;
    Send<IPointerDownHandler>(down, "pointer-down", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void PointerDispatcher::Move(PointerEventData data) {
    if (!_pressed) {
        return;
    }
    data.pressPosition = _pressPosition;
    data.delta = data.position - _lastPosition;
    _lastPosition = data.position;
    Component* drag = _dragTarget.Get();
    if (!_dragging) {
        // Below the threshold nothing is sent, but _lastPosition has already moved on. Pressed at
        // x 100, a move to 105 is swallowed and one to 110 starts the drag with delta 10, not 5.
        if (drag == nullptr || Vector2::Distance(data.position, _pressPosition) < DragThreshold) {
            return;
        }
        _dragging = true;
        // The drag takes all the movement since the press, so content follows the finger.
        data.delta = data.position - _pressPosition;
        Send<IBeginDragHandler>(drag, "begin-drag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // When another handler takes the drag, the pressed one gets its pointer-up now, and the
        // reset keeps Release from sending a second. A handler that is both waits for the real
        // release.
        if (drag != _downTarget.Get()) {
            Send<IPointerUpHandler>(_downTarget.Get(), "pointer-up", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            _downTarget.Reset();
        }
        if (drag != _clickTarget.Get()) {
            _clickTarget.Reset();
        }
    }
    Send<IDragHandler>(drag, "drag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void PointerDispatcher::Release(const PointerEventData& eventData, Vector2 screenSize) {
    if (!_pressed) {
        return;
    }
    PointerEventData data = eventData;
    data.pressPosition = _pressPosition;
    data.delta = data.position - _lastPosition;
    Send<IPointerUpHandler>(_downTarget.Get(), "pointer-up", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Component* click = _clickTarget.Get();
    // The release is hit-tested again and must lead to the same handler, so letting go over a
    // different child of one button still clicks.
    if (click != nullptr && !_dragging &&
        FindHandler<IPointerClickHandler>(Raycaster::Hit(data.position, screenSize)) == click) {
        Send<IPointerClickHandler>(click, "click", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    EndPress(data);
}

void PointerDispatcher::Scroll(const PointerEventData& data, Vector2 screenSize) {
    Component* target = FindHandler<IScrollHandler>(Raycaster::Hit(data.position, screenSize));
    Send<IScrollHandler>(target, "scroll", [&](IScrollHandler& h) { h.OnScroll(data); });
}

void PointerDispatcher::CancelPress(const PointerEventData& data) {
    Send<IPointerUpHandler>(_downTarget.Get(), "pointer-up", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    EndPress(data);
}

void PointerDispatcher::EndPress(const PointerEventData& data) {
    // End-drag goes out before the resets below, which would lose its target, and after the
    // pointer-up that both callers send first.
    if (_dragging) {
        Send<IEndDragHandler>(_dragTarget.Get(), "end-drag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    _pressed = false;
    _dragging = false;
    _downTarget.Reset();
    _clickTarget.Reset();
    _dragTarget.Reset();
}

}  // namespace engine
