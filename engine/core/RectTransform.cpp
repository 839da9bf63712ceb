/*
 * Computes a rectangle's size, position and corners from its anchors, pivot and parent. Nothing is
 * cached: LocalRect asks Size, which asks ParentRect for the parent's LocalRect, and so on up to
 * the first parent that is no RectTransform. A change to a parent therefore shows at the next
 * read.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>

namespace engine {

Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent != nullptr ? parent->LocalRect() : Rect{};
}

Vector2 RectTransform::Size() const {
    const Rect parent = ParentRect();
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10, the width is 200 *
    // 0.5 + 10 = 110.
    return {parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

void RectTransform::SetSize(const Vector2& size) {
    const Rect parent = ParentRect();
    _sizeDelta = {size.x - parent.width * (_anchorMax.x - _anchorMin.x),
                  size.y - parent.height * (_anchorMax.y - _anchorMin.y)};
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The point of the anchors' rectangle (in the parent's space) at the pivot's fractions.
Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 low{parent.x + parent.width * _anchorMin.x, parent.y + parent.height * _anchorMin.y};
    const Vector2 high{parent.x + parent.width * _anchorMax.x, parent.y + parent.height * _anchorMax.y};
    // For a parent spanning -100..100, anchors 0 and 1 and pivot 0.5, the reference x is 0.
    return {low.x + (high.x - low.x) * _pivot.x, low.y + (high.y - low.y) * _pivot.y};
}

Vector3 RectTransform::LocalPosition() const {
    return Vector3(AnchorReference() + _anchoredPosition, _localZ);
}

void RectTransform::SetLocalPosition(const Vector3& position) {
    // The inverse of LocalPosition, so it holds for the anchors, pivot and parent rectangle of
    // this moment; changing them later moves the object.
    _anchoredPosition = position.XY() - AnchorReference();
    _localZ = position.z;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect rect = LocalRect();
    const Matrix4 toWorld = LocalToWorldMatrix();
    return {toWorld.MultiplyPoint({rect.XMin(), rect.YMin(), 0.0f}), toWorld.MultiplyPoint({rect.XMin(), rect.YMax(), 0.0f}),
            toWorld.MultiplyPoint({rect.XMax(), rect.YMax(), 0.0f}), toWorld.MultiplyPoint({rect.XMax(), rect.YMin(), 0.0f})};
}

Rect RectTransform::WorldRect() const {
    const auto corners = WorldCorners();
    Vector2 min = corners[0].XY();
    Vector2 max = min;
    // Under rotation the bounds exceed the rectangle: a 100 by 100 square turned 45 degrees about
    // z gives about 141 by 141.
    for (const Vector3& corner : corners) {
        min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace engine
