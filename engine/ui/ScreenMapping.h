#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// How one space (the world through a camera, or a canvas) lands on the screen: a uniform scale
// and the point of the space that sits at the screen's top-left corner. The space has y up; the
// screen is in logical pixels with y down, like the renderer and the input events.
struct ScreenMapping {
    // The space's coordinates at the screen's top-left corner.
    Vector2 topLeft;
    float pixelsPerUnit = 1.0f;

    constexpr Vector2 ToScreen(const Vector3& point) const {
        return {(point.x - topLeft.x) * pixelsPerUnit, (topLeft.y - point.y) * pixelsPerUnit};
    }
    constexpr Vector3 ToSpace(const Vector2& screen) const {
        return {topLeft.x + screen.x / pixelsPerUnit, topLeft.y - screen.y / pixelsPerUnit, 0.0f};
    }
    // A screen movement (y down) as a movement in the space (y up).
    constexpr Vector2 ToSpaceDelta(const Vector2& screenDelta) const {
        return {screenDelta.x / pixelsPerUnit, -screenDelta.y / pixelsPerUnit};
    }
    constexpr Rect ToScreen(const Rect& area) const {
        return {(area.XMin() - topLeft.x) * pixelsPerUnit, (topLeft.y - area.YMax()) * pixelsPerUnit,
                (area.XMax() - area.XMin()) * pixelsPerUnit, (area.YMax() - area.YMin()) * pixelsPerUnit};
    }
};

}  // namespace engine
