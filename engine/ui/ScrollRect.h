#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Vector2.h"
#include "engine/core/WeakRef.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A vertical scroll view: dragging (or the wheel) moves the content's anchored position up and
// down, kept so the content covers the viewport (content shorter than the viewport sits at its
// top). With inertia the content glides on after a drag and slows down. Put a RectMask on the
// viewport to clip the content to it. The viewport is the scroll view's own rectangle unless set.
class ScrollRect : public ComponentOf<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // The share of the speed kept after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Canvas units one wheel step moves.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { _scrollSensitivity = sensitivity; }
    // Canvas units per second, up positive.
    float Velocity() const { return _velocity; }

    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

    void RemapReferences(const CloneMap& copies) override;

protected:
    void LateUpdate() override;

private:
    // Moves the content by a distance in canvas units, then keeps it in bounds; returns how far
    // the bounds pushed it back.
    float MoveContent(float distance);
    float ScreenToCanvas(const Vector2& screenDelta) const;

    WeakRef<RectTransform> _content;
    WeakRef<RectTransform> _viewport;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 40.0f;
    float _velocity = 0.0f;
    float _draggedThisFrame = 0.0f;
    bool _dragging = false;
};

}  // namespace engine
