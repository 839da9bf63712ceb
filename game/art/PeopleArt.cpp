/*
 * Paints the travellers as small side-view figures that face -x. Passenger turns an outfit number
 * into an index into the colour table, and that index names the sprite and goes by value into its
 * lambda; Vip uses fixed colours. Both lambdas call PaintFigure for the shared body, and Vip then
 * adds suit details and a crown over it, so a change to the figure's measurements has to be
 * matched there.
 */
#include "game/art/PeopleArt.h"

#include "game/art/ArtColor.h"
#include "game/art/ArtShapes.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Texture;
using engine::TexturePainter;
using engine::Vector2;

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 40;

struct Outfit {
    std::uint32_t top;
    std::uint32_t legs;
    std::uint32_t skin;
    std::uint32_t hair;
};

// No outfit is gold or yellow: that look belongs to the VIP.
constexpr std::array<Outfit, PeopleArt::kOutfitCount> kOutfits{{
    {0xE53935, 0x263238, 0xF1C27D, 0x4E342E},
    {0x1E88E5, 0x37474F, 0xC68642, 0x212121},
    {0x43A047, 0x3E2723, 0xFFDBAC, 0xA1887F},
    {0x8E24AA, 0x283593, 0x8D5524, 0x212121},
    {0x00897B, 0x455A64, 0xE0AC69, 0x6D4C41},
    {0xEC407A, 0x1A237E, 0xFFE0BD, 0xFFB74D},
}};

// Legs, body, arm and head of one figure, the front of the face at -x.
void PaintFigure(TexturePainter& painter, const Paint& top, Color legs, Color skin, Color hair) {
    ArtShapes::GroundShadow(painter, {12, 38}, {8, 1.5f}, 0.3f);

    const Color shoes = ArtColor::Rgb(0x212121);
    // The rear leg is darker and goes first. Both legs begin at y 26, under the body that ends at
    // 30, so no gap shows at the waist.
    painter.FillRoundedRect(Rect{12.5f, 26, 4.5f, 12}, 2, ArtColor::Darker(legs, 0.25f));
    painter.FillRoundedRect(Rect{7.5f, 26, 4.5f, 12}, 2, legs);
    // The shoes start 2 pixels further towards -x than their legs, which helps to show the way the
    // figure faces.
    painter.FillRoundedRect(Rect{5.5f, 36, 6.5f, 3}, 1.5f, shoes);
    painter.FillRoundedRect(Rect{10.5f, 36, 6.5f, 3}, 1.5f, shoes);

    const Rect body{6, 16, 12, 14};
    painter.FillRoundedRect(body, 4, top);
    painter.FillRoundedRect(Rect{11, 17, 4.5f, 11}, 2.2f, Color{0, 0, 0, 0.18f});
    painter.FillCircle({13.2f, 28.2f}, 1.8f, skin);

    // Hair wraps the back of the head, which faces +x.
    painter.FillCircle({12.8f, 11.2f}, 5.4f, hair);
    // The face circle sits forward and down from the hair circle, so hair stays visible at the
    // back and top; the ellipse after it lays hair over the forehead.
    painter.FillCircle({11.6f, 12.6f}, 4.4f, skin);
    painter.FillEllipse({13.8f, 9.2f}, {4.2f, 2.6f}, hair);
    painter.FillCircle({9.4f, 12.4f}, 0.8f, ArtColor::Rgb(0x212121));
}

}  // namespace

engine::Sprite PeopleArt::Passenger(int outfit) {
    // The index must lie from 0 to kOutfitCount - 1, because it selects an entry of kOutfits
    // below.
    const int index = SpriteCache::Variant(outfit, kOutfitCount);
    return SpriteCache::Get("passenger/" + std::to_string(index), kWidth, kHeight,
                            SpriteCache::kBottomCentre, [index](Texture& texture) {
                                TexturePainter painter(texture);
                                const Outfit& look = kOutfits[static_cast<std::size_t>(index)];
                                const Color top = ArtColor::Rgb(look.top);
                                // The gradient runs from y 16 to 30, the extent of the body
                                // rectangle in PaintFigure.
                                PaintFigure(painter,
                                            Paint::Linear({0, 16}, ArtColor::Lighter(top, 0.2f),
                                                          {0, 30}, ArtColor::Darker(top, 0.15f)),
                                            ArtColor::Rgb(look.legs), ArtColor::Rgb(look.skin),
                                            ArtColor::Rgb(look.hair));
                            });
}

engine::Sprite PeopleArt::Vip() {
    return SpriteCache::Get(
        "vip", kWidth, kHeight, SpriteCache::kBottomCentre, [](Texture& texture) {
            TexturePainter painter(texture);
            const Color gold = ArtColor::Rgb(0xFFC400);
            PaintFigure(
                painter,
                Paint::Linear({0, 16}, ArtColor::Rgb(0xFFF176), {0, 30}, ArtColor::Rgb(0xE0A000)),
                ArtColor::Rgb(0xC79100), ArtColor::Rgb(0xF1C27D), ArtColor::Rgb(0x3E2723));
            // Lapels and tie mark the suit.
            painter.FillPolygon(std::array<Vector2, 3>{Vector2{8, 16.5f}, {11, 16.5f}, {9, 22}},
                                Color::White());
            painter.DrawLine({9.2f, 18}, {9.2f, 24}, 1.4f, ArtColor::Rgb(0xB71C1C));

            // The crown's base at 7.5 overlaps the hair, whose top is at 5.8, so it sits on the
            // head.
            const std::array<Vector2, 7> crown{Vector2{7.5f, 7.5f}, {7, 1.5f},     {9.8f, 4.2f},
                                               {12, 0.8f},          {14.2f, 4.2f}, {17, 1.5f},
                                               {16.5f, 7.5f}};
            painter.FillPolygon(crown, gold);
            painter.StrokePolygon(crown, 1, ArtColor::Rgb(0xB07800));
            painter.FillCircle({12, 5.4f}, 1.1f, ArtColor::Rgb(0xE53935));

            // This is a four-pointed sparkle: centre 20.5 plus radius 3.5 reaches 24, the
            // texture's full width, so it cannot grow or move right without being cut.
            painter.FillPolygon(ArtShapes::Star({20.5f, 4.5f}, 3.5f, 1, 4),
                                ArtColor::Rgb(0xFFF59D));
        });
}

}  // namespace game
