#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <algorithm>

namespace engine {

// What a TexturePainter fills a shape with: one colour, a linear gradient between two points,
// or a radial gradient from a centre out to a radius. A Color converts to a solid paint.
struct Paint {
    enum class Kind { Solid, Linear, Radial };

    Kind kind = Kind::Solid;
    Color from = Color::White();
    Color to = Color::White();
    Vector2 start;
    Vector2 end;
    float radius = 0.0f;

    // Implicit, so a Color can be passed wherever a paint is asked for.
    Paint(Color color) : from(color), to(color) {}

    static Paint Linear(Vector2 start, Color from, Vector2 end, Color to) {
        Paint paint(from);
        paint.kind = Kind::Linear;
        paint.to = to;
        paint.start = start;
        paint.end = end;
        return paint;
    }

    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer) {
        Paint paint(inner);
        paint.kind = Kind::Radial;
        paint.to = outer;
        paint.start = centre;
        paint.radius = radius;
        return paint;
    }

    // The colour at a point; beyond the ends a gradient keeps its end colours.
    Color At(Vector2 point) const {
        switch (kind) {
            case Kind::Solid: return from;
            case Kind::Linear: {
                const Vector2 axis = end - start;
                const float lengthSquared = axis.SqrMagnitude();
                const float t =
                    lengthSquared > 0.0f ? Vector2::Dot(point - start, axis) / lengthSquared : 0.0f;
                return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
            }
            case Kind::Radial: {
                const float t = radius > 0.0f ? Vector2::Distance(point, start) / radius : 1.0f;
                return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
            }
        }
        return from;
    }
};

}  // namespace engine
