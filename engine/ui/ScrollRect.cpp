/*
 * Scrolls a content rectangle vertically inside a viewport. Drags, wheel steps, glides and direct
 * positioning all end in MoveContent, which shifts the content and then pushes it back into
 * bounds. While a drag lasts, OnDrag sums the distance of the frame and LateUpdate turns it into a
 * smoothed velocity. After the drag, LateUpdate spends that velocity as a glide until it fades or
 * meets a bound.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) {
        return viewport;
    }
    // Null when the object has no RectTransform, so callers test the result.
    return dynamic_cast<RectTransform*>(GetTransform());
}

float ScrollRect::VerticalNormalizedPosition() const {
    const RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return 1.0f;
    }
    const Rect contentArea = content->WorldRect();
    const Rect viewArea = viewport->WorldRect();
    const float range = contentArea.height - viewArea.height;
    if (range <= 0.0f) {
        return 1.0f;
    }
    // With content 300 high and a viewport 100 high the range is 200; a content top 50 above the
    // viewport's top gives 1 - 50 / 200 = 0.75.
    return 1.0f - Mathf::Clamp01((contentArea.YMax() - viewArea.YMax()) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    const RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    const Rect contentArea = content->WorldRect();
    const Rect viewArea = viewport->WorldRect();
    const float range = std::max(0.0f, contentArea.height - viewArea.height);
    const float wanted = (1.0f - Mathf::Clamp01(position)) * range;
    // Moves by the difference between the wanted and the present offset: wanted 50 with the top
    // now 20 above gives a move of 30.
    MoveContent(wanted - (contentArea.YMax() - viewArea.YMax()));
}

void ScrollRect::OnBeginDrag(const PointerEventData& /*data*/) {
    _dragging = true;
    // Taking hold of the content stops a glide still under way.
    _velocity = 0.0f;
    _draggedThisFrame = 0.0f;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    const float distance = ScreenToCanvas(data.delta);
    MoveContent(distance);
    // Counts the distance asked for, even where the bounds pushed the content back.
    _draggedThisFrame += distance;
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
    // The velocity is left as it is, for LateUpdate to glide with.
    _dragging = false;
    _draggedThisFrame = 0.0f;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    _velocity = 0.0f;
    MoveContent(-data.scrollDelta.y * _scrollSensitivity);
}

void ScrollRect::RemapReferences(const CloneMap& copies) {
    _content = copies.Remap(_content.Get());
    _viewport = copies.Remap(_viewport.Get());
}

void ScrollRect::LateUpdate() {
    const float dt = Time::UnscaledDeltaTime();
    if (_dragging) {
        // The speed follows the finger, smoothed over a few frames.
        if (dt > 0.0f) {
            // With dt 0.02 the velocity goes a fifth of the way: 10 units dragged is a speed of
            // 500, so from rest it becomes 100.
            _velocity = Mathf::Lerp(_velocity, _draggedThisFrame / dt, dt * 10.0f);
        }
        // Reset each frame, so a finger held still pulls the velocity towards zero before the
        // release.
        _draggedThisFrame = 0.0f;
        return;
    }
    if (!_inertia || std::fabs(_velocity) < 1.0f || dt <= 0.0f) {
        _velocity = 0.0f;
        return;
    }
    // A non-zero result means that a bound was reached, so the glide ends there.
    if (MoveContent(_velocity * dt) != 0.0f) {
        _velocity = 0.0f;
        return;
    }
    // Raising the rate to dt makes the slowdown independent of the frame rate: the factors of one
    // second multiply to the rate itself.
    _velocity *= std::pow(_decelerationRate, dt);
}

float ScrollRect::MoveContent(float distance) {
    RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return 0.0f;
    }
    // Distances in canvas units become the content's own units through its parent's scale.
    const Transform* parent = content->Parent();
    // A parent scale of 2 turns 10 canvas units into 5 content units. A zero scale falls back to 1
    // to avoid dividing by zero.
    const float unitsPerCanvasUnit = parent != nullptr && parent->LossyScale().y != 0.0f ? 1.0f / parent->LossyScale().y : 1.0f;
    Vector2 anchored = content->AnchoredPosition();
    anchored.y += distance * unitsPerCanvasUnit;
    content->SetAnchoredPosition(anchored);

    const Rect contentArea = content->WorldRect();
    const Rect viewArea = viewport->WorldRect();
    float correction = 0.0f;
    // Short content, or a top below the viewport's top, is aligned at the top; otherwise a bottom
    // above the viewport's bottom is aligned there. A content top at 90 under a viewport top at
    // 100 gives a correction of +10.
    if (contentArea.height <= viewArea.height || contentArea.YMax() < viewArea.YMax()) {
        correction = viewArea.YMax() - contentArea.YMax();
    } else if (contentArea.YMin() > viewArea.YMin()) {
        correction = viewArea.YMin() - contentArea.YMin();
    }
    // Ignores rounding noise, which would otherwise count as a bound and end a glide.
    if (std::fabs(correction) < 1e-4f) {
        return 0.0f;
    }
    anchored.y += correction * unitsPerCanvasUnit;
    content->SetAnchoredPosition(anchored);
    return correction;
}

float ScrollRect::ScreenToCanvas(const Vector2& screenDelta) const {
    const Canvas* canvas = Canvas::Of(*GetGameObject());
    const float pixelsPerUnit = canvas != nullptr ? canvas->Mapping().pixelsPerUnit : 1.0f;
    // The screen's y points down, so a drag of 30 pixels down at 1.5 pixels per unit gives -20.
    return -screenDelta.y / pixelsPerUnit;
}

}  // namespace engine
