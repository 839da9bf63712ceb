/*
 * Moves a rectangle by pointer drags and, on request, pushes it back inside its parent. Awake
 * looks up the canvas whose mapping OnDrag needs, so a drag without a live canvas or a rectangle
 * does nothing. Both paths add an offset to the anchored position, but dragging does not clamp:
 * only a call to KeepInsideParent brings the rectangle back.
 */
#include "sdk/wallet/views/DraggableRectTransform.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace Tarvix {

void DraggableRectTransform::Awake() { _canvas = engine::Canvas::Of(*GetGameObject()); }

void DraggableRectTransform::OnDrag(const engine::PointerEventData& data) {
    const engine::Canvas* canvas = _canvas.Get();
    if (canvas == nullptr || _toggleButtonRectTransform == nullptr) {
        return;
    }
    // The canvas's mapping divides by its scale factor and turns the screen's y-down into y-up.
    const engine::Vector2 movement = canvas->Mapping().ToSpaceDelta(data.delta);
    _toggleButtonRectTransform->SetAnchoredPosition(_toggleButtonRectTransform->AnchoredPosition() + movement);
}

void DraggableRectTransform::KeepInsideParent() {
    engine::RectTransform* rect = _toggleButtonRectTransform;
    const auto* parent = rect != nullptr ? dynamic_cast<const engine::RectTransform*>(rect->Parent()) : nullptr;
    if (parent == nullptr) {
        return;
    }
    const engine::Rect bounds = parent->LocalRect();
    const engine::Vector3 at = rect->LocalPosition();
    const engine::Rect own = rect->LocalRect();
    // A parent not laid out yet (its canvas not drawn) or smaller than the rectangle bounds nothing.
    if (bounds.width < own.width || bounds.height < own.height) {
        return;
    }
    // Returns the shift that brings one axis back in bounds. As the rectangle is no larger than
    // its parent, at most one side sticks out: with bounds 0 to 100, edges -10 to 20 give +10 and
    // edges 90 to 120 give -20.
    const auto overflow = [](float low, float high, float boundLow, float boundHigh) {
        return std::max(0.0f, boundLow - low) - std::max(0.0f, high - boundHigh);
    };
    const float dx = overflow(at.x + own.XMin(), at.x + own.XMax(), bounds.XMin(), bounds.XMax());
    const float dy = overflow(at.y + own.YMin(), at.y + own.YMax(), bounds.YMin(), bounds.YMax());
    if (dx != 0.0f || dy != 0.0f) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + engine::Vector2{dx, dy});
    }
}

void DraggableRectTransform::RemapReferences(const engine::CloneMap& copies) {
    _toggleButtonRectTransform = copies.Remap(_toggleButtonRectTransform);
}

}  // namespace Tarvix
