#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"

#include <algorithm>
#include <span>

namespace engine {

// The axis-aligned rectangle around points on the x-y plane; empty for no points.
inline Rect BoundsOf(std::span<const Vector3> points) {
    if (points.empty()) {
        return {};
    }
    Vector2 min = points.front().XY();
    Vector2 max = min;
    for (const Vector3& point : points) {
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace engine
