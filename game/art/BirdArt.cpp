/*
 * Paints the bonus bird from flat shapes placed evenly about x 48, working from the back forward:
 * wings and tail, then the body over their inner ends, then head, beak and eyes.
 */
#include "game/art/BirdArt.h"

#include "game/art/ArtColor.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <array>

namespace game {

using engine::Vector2;

engine::Sprite BirdArt::Bird() {
    return SpriteCache::Get("bonus-bird", 96, 80, SpriteCache::kCentre, [](engine::Texture& texture) {
        engine::TexturePainter painter(texture);
        const engine::Color feathers = ArtColor::Rgb(0xFFD54F);
        const engine::Color rim = ArtColor::Rgb(0xE65100);
        // Texture rows run downwards, so the beak at the top points +y on screen.
        const std::array<Vector2, 4> leftWing{Vector2{42, 34}, {4, 22}, {10, 44}, {42, 50}};
        // The right wing mirrors the left: x becomes 96 - x, so 42 turns into 54 and 4 into 92.
        // Change both together.
        const std::array<Vector2, 4> rightWing{Vector2{54, 34}, {92, 22}, {86, 44}, {54, 50}};
        const std::array<Vector2, 3> tail{Vector2{40, 62}, {56, 62}, {48, 76}};
        for (const auto& wing : {leftWing, rightWing}) {
            painter.FillPolygon(wing, feathers);
            painter.StrokePolygon(wing, 2.0f, rim);
        }
        painter.FillPolygon(tail, ArtColor::Darker(feathers, 0.2f));
        // The body spans y 20 to 64 and hides the wings' inner edges and the middle of the tail's
        // base.
        painter.FillEllipse({48, 42}, {10, 22}, feathers);
        painter.StrokeEllipse({48, 42}, {10, 22}, 2.0f, rim);
        painter.FillCircle({48, 24}, 8, ArtColor::Lighter(feathers, 0.3f));
        painter.FillPolygon(std::array<Vector2, 3>{Vector2{44, 18}, {52, 18}, {48, 6}}, ArtColor::Rgb(0xFF6F00));
        painter.FillCircle({44, 23}, 1.8f, ArtColor::Rgb(0x212121));
        painter.FillCircle({52, 23}, 1.8f, ArtColor::Rgb(0x212121));
    });
}

}  // namespace game
