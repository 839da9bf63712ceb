#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

#include <array>

namespace engine {

// A transform for the user interface: a rectangle placed by anchors inside the parent's
// rectangle. The anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right);
// the pivot is the fraction of this rectangle that sits at the anchored position. Its size is
// the anchors' span of the parent plus SizeDelta. Under a parent without a RectTransform the
// parent's rectangle is taken as an empty one at its origin.
//
// The local position is derived: x and y follow the anchored position (and the parent's
// rectangle), z is kept as set.
class RectTransform : public ComponentOf<RectTransform, Transform> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(const Vector3& position) override;

    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position) { _anchoredPosition = position; }
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size) { _sizeDelta = size; }
    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor) { _anchorMin = anchor; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor) { _anchorMax = anchor; }
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }

    // Width and height in local units.
    Vector2 Size() const;
    // Sets SizeDelta so that Size() becomes the given size under the current anchors.
    void SetSize(const Vector2& size);
    // The rectangle in this transform's own space (the pivot is the origin).
    Rect LocalRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The world-space bounds of the corners on the x-y plane, for hit testing.
    Rect WorldRect() const;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Vector2 _anchoredPosition;
    float _localZ = 0.0f;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace engine
