/*
 * Paints the terminal's front in two variants that differ only in their signs. Both public methods
 * go through TerminalWith, whose flag picks the sprite's key and is passed on to the hall and
 * entrance painters. The parts share one texture and its pixel coordinates, so they overlap by
 * painting order: the hall first, the entrance on its facade, then the tower over the hall's left
 * end, and a ground strip last.
 */
#include "game/art/AirportArt.h"

#include "game/art/ArtColor.h"
#include "game/art/ArtShapes.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <array>

namespace game {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Texture;
using engine::TexturePainter;
using engine::Vector2;

namespace {

constexpr Color kFrame = ArtColor::Rgb(0x37474F);
// The gradient is fixed to texture rows 100 to 230, not to a shape: the curtain wall at 108 to 222
// takes nearly its whole range, while the tower's cab at 22 to 52 lies above its start.
const Paint kGlass =
    Paint::Linear({0, 100}, ArtColor::Rgb(0x81D4FA), {0, 230}, ArtColor::Rgb(0x0288D1));

void PaintTower(TexturePainter& painter) {
    painter.FillRect(Rect{22, 52, 22, 180}, Paint::Linear({22, 0}, ArtColor::Rgb(0xECEFF1), {44, 0},
                                                          ArtColor::Rgb(0xB0BEC5)));
    painter.StrokePolygon(std::array<Vector2, 4>{Vector2{22, 52}, {44, 52}, {44, 232}, {22, 232}},
                          1.5f, ArtColor::Rgb(0x90A4AE));
    // The cab widens from 34 pixels at the floor to 50 at the top, and like the shaft, roof and
    // mast it is centred on x 33.
    const std::array<Vector2, 4> cab{Vector2{8, 22}, {58, 22}, {50, 52}, {16, 52}};
    painter.FillPolygon(cab, kGlass);
    painter.StrokePolygon(cab, 2, kFrame);
    for (const float x : {22.0f, 33.0f, 44.0f}) {
        painter.DrawLine({x, 23}, {x, 51}, 1.5f, kFrame);
    }
    painter.FillRoundedRect(Rect{4, 14, 58, 9}, 3, ArtColor::Rgb(0x546E7A));
    painter.DrawLine({33, 14}, {33, 4}, 2, kFrame);
    painter.FillCircle({33, 4}, 2.5f, ArtColor::Rgb(0xFF5252));
}

void PaintHall(TexturePainter& painter, bool signs) {
    const Rect facade{40, 88, 314, 144};
    painter.FillRect(
        facade, Paint::Linear({0, 88}, ArtColor::Rgb(0xF5F5F5), {0, 232}, ArtColor::Rgb(0xCFD8DC)));
    // A gently curved roof overhangs the front.
    std::array<Vector2, 10> roof{};
    for (int i = 0; i < 8; ++i) {
        // The top edge is a parabola over t from 0 to 1: y is 78 at both ends and about 64.3 at i
        // = 3, where t is 3/7. Its x runs from 34 to 360, which is 6 pixels past the facade on
        // each side.
        const float t = static_cast<float>(i) / 7.0f;
        roof[static_cast<std::size_t>(i)] = {34 + t * 326,
                                             78 - 14 * (1 - (2 * t - 1) * (2 * t - 1))};
    }
    // The lower corners go right, then left, to close the outline without crossing it.
    roof[8] = {360, 92};
    roof[9] = {34, 92};
    painter.FillPolygon(
        roof, Paint::Linear({0, 62}, ArtColor::Rgb(0x78909C), {0, 92}, ArtColor::Rgb(0x455A64)));
    painter.StrokePolygon(roof, 1.5f, kFrame);

    const Rect curtain{58, 108, 196, 114};
    painter.FillRect(curtain, kGlass);
    // Bars 1 to 6 cut the 196-pixel width into seven panes of 28; the outline supplies the outer
    // two edges.
    for (int mullion = 1; mullion < 7; ++mullion) {
        const float x = curtain.x + static_cast<float>(mullion) * 28.0f;
        painter.DrawLine({x, curtain.y}, {x, curtain.y + curtain.height}, 2, kFrame);
    }
    painter.DrawLine({curtain.x, 146}, {curtain.x + curtain.width, 146}, 2, kFrame);
    painter.StrokeRoundedRect(curtain, 1, 3, kFrame);
    for (const float x : {80.0f, 164.0f}) {
        painter.DrawLine({x + 22, 112}, {x, 218}, 6, Color{1, 1, 1, 0.22f});
    }

    // Anything both variants need has to be painted above this return.
    if (!signs) {
        return;
    }
    // A sign with a plane on it over the glass.
    const Rect sign{104, 94, 104, 10};
    painter.FillRoundedRect(sign, 4, ArtColor::Rgb(0x1565C0));
    painter.FillPolygon(std::array<Vector2, 4>{Vector2{148, 97}, {164, 99}, {164, 100}, {148, 102}},
                        Color::White());
    painter.FillPolygon(std::array<Vector2, 4>{Vector2{154, 95}, {158, 95}, {160, 104}, {156, 104}},
                        Color::White());
}

void PaintEntrance(TexturePainter& painter, bool signs) {
    const Rect doorway{278, 140, 62, 90};
    painter.FillRect(Rect{270, 132, 78, 100}, ArtColor::Rgb(0xB0BEC5));
    painter.FillRect(doorway, ArtColor::Rgb(0x263238));
    // Two 29-pixel panels leave a 2-pixel gap at 308, and being partly transparent they let the
    // dark doorway show through.
    for (const float x : {279.0f, 310.0f}) {
        const Rect panel{x, 142, 29, 88};
        painter.FillRect(panel, Paint::Linear({0, 142}, ArtColor::Rgb(0x81D4FA, 0.75f), {0, 230},
                                              ArtColor::Rgb(0x0277BD, 0.75f)));
        painter.StrokeRoundedRect(panel, 1, 2, ArtColor::Rgb(0x90A4AE));
        painter.DrawLine({panel.x + 20, 148}, {panel.x + 6, 196}, 4, Color{1, 1, 1, 0.25f});
    }
    // The canopy and a lit arrow point arrivals in.
    painter.SoftShadow(Rect{264, 126, 92, 8}, 3, 4, Color{0, 0, 0, 0.3f});
    painter.FillRoundedRect(Rect{262, 120, 94, 10}, 3, ArtColor::Rgb(0xFFA000));
    painter.FillRect(Rect{262, 127, 94, 3}, ArtColor::Rgb(0xC67C00));
    if (!signs) {
        return;
    }
    painter.FillPolygon(std::array<Vector2, 3>{Vector2{300, 108}, {314, 100}, {314, 116}},
                        ArtColor::Rgb(0x43A047));
    painter.FillRect(Rect{312, 105, 16, 6}, ArtColor::Rgb(0x43A047));
}

engine::Sprite TerminalWith(bool signs) {
    return SpriteCache::Get(signs ? "terminal" : "terminal-unsigned", 360, 240, SpriteCache::kBottomCentre,
                            [signs](Texture& texture) {
                                TexturePainter painter(texture);
                                ArtShapes::GroundShadow(painter, {184, 234}, {176, 5});
                                PaintHall(painter, signs);
                                PaintEntrance(painter, signs);
                                PaintTower(painter);
                                // The strip covers the feet of the facade, doors and tower, which
                                // end at 230 or 232.
                                painter.FillRect(Rect{16, 228, 342, 6}, ArtColor::Rgb(0x90A4AE));
                            });
}

}  // namespace

engine::Sprite AirportArt::Terminal() { return TerminalWith(true); }

engine::Sprite AirportArt::UnsignedTerminal() { return TerminalWith(false); }

}  // namespace game
