/*
 * Describes a rectangle by a corner and a size, and derives its edges, centre and hit tests from
 * them.
 */
#pragma once

#include "engine/core/Vector2.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle: x, y is the minimum corner (y grows upward).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}

    // Does not sort its arguments: a max below min gives a negative size, which the edge functions
    // below allow for.
    static constexpr Rect FromMinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    // Comparing both ends keeps the edges ordered for a negative size: x 5 with width -3 gives
    // XMin 2 and XMax 5.
    constexpr float XMin() const { return std::min(x, x + width); }
    constexpr float XMax() const { return std::max(x, x + width); }
    constexpr float YMin() const { return std::min(y, y + height); }
    constexpr float YMax() const { return std::max(y, y + height); }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so a tap on a button's border hits it.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= XMin() && point.x <= XMax() && point.y >= YMin() && point.y <= YMax();
    }
    // Strict comparisons, unlike Contains: rectangles spanning 0..2 and 2..4 share an edge but do
    // not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
