/*
 * Paints the badge in layers on a new square texture: gradient card, pale border, light disc, then
 * the plane. Each later shape covers what lies below it, so the order of the calls is part of the
 * picture.
 */
#include "devworld/nfthost/NftBadge.h"

#include "engine/render/TexturePainter.h"

namespace devworld {

std::shared_ptr<engine::Texture> NftBadge::Paint(engine::Color colour) {
    using engine::Color;
    using engine::Rect;
    using engine::Vector2;
    auto texture = engine::TexturePainter::NewTexture(kSide, kSide);
    engine::TexturePainter painter(*texture);
    const float side = static_cast<float>(kSide);
    // 45 percent of the way to black; it ends the card's gradient and fills the plane.
    const Color dark = Color::Lerp(colour, Color(0.0f, 0.0f, 0.0f), 0.45f);
    painter.FillRoundedRect(Rect(4.0f, 4.0f, side - 8.0f, side - 8.0f), 22.0f,
                            engine::Paint::Linear(Vector2(0.0f, 0.0f), colour, Vector2(0.0f, side), dark));
    painter.StrokeRoundedRect(Rect(8.0f, 8.0f, side - 16.0f, side - 16.0f), 18.0f, 3.0f, Color(1.0f, 1.0f, 1.0f, 0.6f));
    const Vector2 centre(side / 2.0f, side / 2.0f);
    painter.FillCircle(centre, side * 0.3f, Color(0.96f, 0.97f, 1.0f));
    // A plane seen from above, nose up: fuselage, wings and tail.
    const Vector2 fuselage[] = {{64.0f, 36.0f}, {69.0f, 46.0f}, {69.0f, 86.0f}, {64.0f, 92.0f}, {59.0f, 86.0f}, {59.0f, 46.0f}};
    // The points are fixed pixels around x = 64, half of kSide, so another kSide would leave the
    // plane off centre.
    const Vector2 wings[] = {{64.0f, 56.0f}, {90.0f, 70.0f}, {90.0f, 75.0f}, {64.0f, 68.0f}, {38.0f, 75.0f}, {38.0f, 70.0f}};
    const Vector2 tail[] = {{64.0f, 80.0f}, {76.0f, 88.0f}, {76.0f, 91.0f}, {64.0f, 88.0f}, {52.0f, 91.0f}, {52.0f, 88.0f}};
    for (const auto& part : {std::span<const Vector2>(fuselage), std::span<const Vector2>(wings), std::span<const Vector2>(tail)}) {
        painter.FillPolygon(part, dark);
    }
    return texture;
}

}  // namespace devworld
