/*
 * Provides shapes that other painters reuse, sized from their arguments: a star outline returned
 * as points, and two touches painted straight onto the given painter.
 */
#include "game/art/ArtShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

using engine::Color;
using engine::Rect;
using engine::Vector2;

std::vector<Vector2> ArtShapes::Star(Vector2 centre, float outerRadius, float innerRadius,
                                     int points) {
    std::vector<Vector2> outline;
    // Corners alternate between the outer and inner radius, so 5 points give 10. Zero gives an
    // empty outline; the count must not be negative.
    const int corners = points * 2;
    outline.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Subtracting a quarter turn puts corner 0 at the top, because y runs down.
        const float angle =
            std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points) -
            std::numbers::pi_v<float> * 0.5f;
        outline.push_back(centre + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    return outline;
}

void ArtShapes::GroundShadow(engine::TexturePainter& painter, Vector2 centre, Vector2 radii,
                             float strength) {
    // The blur follows the height but stays at 1.5 or more: 3.5 gives 2.8, while 1.5 would give
    // 1.2 and gets 1.5.
    const float blur = std::max(1.5f, radii.y * 0.8f);
    painter.SoftEllipse(centre, radii, blur, Color{0.0f, 0.0f, 0.0f, strength});
}

void ArtShapes::Gloss(engine::TexturePainter& painter, const Rect& shape, float radius,
                      float strength) {
    // A shape 50 high gets an inset of 6 and a streak 16 high, 3.6 below its top.
    const float inset = std::max(2.0f, shape.height * 0.12f);
    const Rect streak{shape.x + inset, shape.y + inset * 0.6f, shape.width - inset * 2.0f,
                      shape.height * 0.32f};
    painter.FillRoundedRect(
        streak, std::max(0.0f, radius - inset * 0.5f),
        engine::Paint::Linear({0.0f, streak.y}, Color{1, 1, 1, strength},
                              {0.0f, streak.y + streak.height}, Color{1, 1, 1, 0.0f}));
}

}  // namespace game
