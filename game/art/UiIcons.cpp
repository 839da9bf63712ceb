/*
 * Paints the small symbols of the interface: arrows, medals, the plus, the clock with its moon and
 * the star burst. They are members of the same class as the buttons and panels and use the same
 * SpriteCache, so their keys must differ from the ones used there. Where a look depends on an
 * argument, that argument is reduced to a few cases first and then worked into the key. Outlines
 * are arrays of texel points, filled and then stroked so that the rim lies on top.
 */
#include "game/art/UiArt.h"

#include "game/art/ArtColor.h"
#include "game/art/ArtShapes.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Texture;
using engine::TexturePainter;
using engine::Vector2;

namespace {

// Bronze, silver and gold.
constexpr std::array<std::uint32_t, 3> kMedalMetals{0xCD7F32, 0xB0BEC5, 0xFFC107};

// Takes the points by value and moves that copy, so the caller can draw the shifted outline as a
// shadow and then the untouched one over it.
template <std::size_t N>
std::array<Vector2, N> Shifted(std::array<Vector2, N> points, Vector2 offset) {
    for (Vector2& point : points) {
        point += offset;
    }
    return points;
}

}  // namespace

engine::Sprite UiArt::UpgradeArrow() {
    return SpriteCache::Get("upgrade-arrow", 48, 56, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        // The points run round the outline from the tip and are symmetric about x 24, the middle
        // of the picture: the head spans 4 to 44 and the shaft 16 to 32.
        const std::array<Vector2, 7> arrow{Vector2{24, 4}, {44, 26}, {32, 26}, {32, 50},
                                           {16, 50},       {16, 26}, {4, 26}};
        painter.FillPolygon(Shifted(arrow, {1, 3}), Color{0, 0, 0, 0.3f});
        painter.FillPolygon(arrow, Paint::Linear({0, 4}, ArtColor::Rgb(0xCCFF90), {0, 50},
                                                 ArtColor::Rgb(0x2E7D32)));
        painter.StrokePolygon(arrow, 2.5f, ArtColor::Rgb(0x1B5E20));
    });
}

engine::Sprite UiArt::Medal(int prestige) {
    // Clamped before it is used as an index and in the key: prestige 0 gives metal 0 and
    // "medal/1", and prestige 7 gives metal 2 and "medal/3".
    const int metal = std::clamp(prestige, 1, 3) - 1;
    return SpriteCache::Get(
        "medal/" + std::to_string(metal + 1), 56, 72, SpriteCache::kCentre,
        [metal](Texture& texture) {
            TexturePainter painter(texture);
            const Color ribbon = ArtColor::Rgb(0x1E88E5);
            const Color ribbonDark = ArtColor::Rgb(0x1565C0);
            // The two ribbon strips cross near the bottom, and the darker one goes first so that
            // it passes behind. Both end at y 40, where the disc drawn later, reaching from y 28
            // to 68, hides their cut ends.
            painter.FillPolygon(std::array<Vector2, 4>{Vector2{8, 2}, {24, 2}, {34, 40}, {20, 40}},
                                ribbonDark);
            painter.FillPolygon(std::array<Vector2, 4>{Vector2{32, 2}, {48, 2}, {36, 40}, {22, 40}},
                                ribbon);
            // Follows the middle of the front strip, from x 40 between 32 and 48 at the top to x
            // 29 between 22 and 36 at the bottom.
            painter.DrawLine({40, 3}, {29, 38}, 3, ArtColor::Rgb(0xFFFFFF, 0.8f));

            const Color metalColour = ArtColor::Rgb(kMedalMetals[static_cast<std::size_t>(metal)]);
            const Vector2 centre{28, 48};
            ArtShapes::GroundShadow(painter, centre + Vector2{1, 5}, {20, 19}, 0.25f);
            painter.FillCircle(centre, 20, ArtColor::Darker(metalColour, 0.3f));
            painter.FillCircle(
                centre, 16.5f,
                Paint::Radial({22, 42}, 26, ArtColor::Lighter(metalColour, 0.6f), metalColour));
            painter.FillPolygon(ArtShapes::Star(centre + Vector2{0.8f, 1.2f}, 10, 4.2f, 5),
                                ArtColor::Darker(metalColour, 0.4f));
            painter.FillPolygon(ArtShapes::Star(centre, 10, 4.2f, 5),
                                ArtColor::Lighter(metalColour, 0.45f));
        });
}

engine::Sprite UiArt::SpeedArrow(SpeedArrowLook look, bool grown) {
    // Warm orange at rest; white-hot blue with a glow behind while a burst runs.
    const bool burst = look == SpeedArrowLook::Burst;
    // Both arguments change the picture, so both go into the key; the four combinations give four
    // textures.
    const std::string key = std::string(burst ? "speed-arrow-burst" : "speed-arrow") + (grown ? "-grown" : "");
    return SpriteCache::Get(key, 64, 44, SpriteCache::kCentre, [burst, grown](Texture& texture) {
        TexturePainter painter(texture);
        if (burst) {
            // Drawn before the chevrons so that it stays behind them.
            painter.SoftEllipse({32, 22}, {24, 14}, 8, ArtColor::Rgb(0x40C4FF, 0.6f));
        }
        const Paint fill = Paint::Linear({0, 6}, ArtColor::Rgb(burst ? 0xE1F5FE : 0xFFF59D), {0, 38},
                                         ArtColor::Rgb(burst ? 0x0091EA : 0xFF9800));
        const Color rim = ArtColor::Rgb(burst ? 0x01579B : 0xE65100);
        // Left edges of the chevrons, which are filled triangles. Two of depth 26 put their tips
        // at 32 and 56, three of depth 22 at 25, 42 and 59, so both sets fit the width of 64.
        // Neighbours overlap, and going from left to right lays each over the tip before it.
        const std::vector<float> starts = grown ? std::vector<float>{3.0f, 20.0f, 37.0f} : std::vector<float>{6.0f, 30.0f};
        const float depth = grown ? 22.0f : 26.0f;
        for (const float x : starts) {
            const std::array<Vector2, 3> chevron{Vector2{x, 6}, {x + depth, 22}, {x, 38}};
            painter.FillPolygon(Shifted(chevron, {1, 3}), Color{0, 0, 0, 0.25f});
            painter.FillPolygon(chevron, fill);
            painter.StrokePolygon(chevron, 2.5f, rim);
        }
    });
}

engine::Sprite UiArt::Plus() {
    return SpriteCache::Get("plus", 48, 48, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        const Color rim = ArtColor::Rgb(0x263238, 0.55f);
        // Both dark bars go down before the white ones, or the second would darken the white where
        // they cross. The white bars are 3 texels smaller on each side, which leaves the rim.
        painter.FillRoundedRect(Rect{15, 3, 18, 42}, 6, rim);
        painter.FillRoundedRect(Rect{3, 15, 42, 18}, 6, rim);
        painter.FillRoundedRect(Rect{18, 6, 12, 36}, 4, Color::White());
        painter.FillRoundedRect(Rect{6, 18, 36, 12}, 4, Color::White());
    });
}

engine::Sprite UiArt::AwayClock() {
    return SpriteCache::Get("away-clock", 96, 96, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        const Vector2 centre{44, 54};
        const Color rim = ArtColor::Rgb(0xFFA000);
        ArtShapes::GroundShadow(painter, centre + Vector2{2, 6}, {36, 34}, 0.25f);
        painter.FillCircle(centre, 36, ArtColor::Darker(rim, 0.25f));
        painter.FillCircle(centre, 31, Paint::Radial({36, 44}, 44, ArtColor::Rgb(0xFFFFFF), ArtColor::Rgb(0xE3F2FD)));
        const Color ink = ArtColor::Rgb(0x37474F);
        for (int hour = 0; hour < 12; ++hour) {
            // One twelfth of a turn, pi / 6, for each hour. With y growing downward, sine and
            // minus cosine start at the top and go clockwise: hour 0 points to (0, -1) and hour 3
            // to (1, 0). Hours 0, 3, 6 and 9 get the larger dot.
            const float angle = static_cast<float>(hour) * 0.5235988f;
            const Vector2 direction{std::sin(angle), -std::cos(angle)};
            painter.FillCircle(centre + direction * 25.0f, hour % 3 == 0 ? 2.6f : 1.5f, ink);
        }
        // Ten past ten, as clocks are shown.
        painter.DrawLine(centre, centre + Vector2{-13, -8}, 4, ink);
        painter.DrawLine(centre, centre + Vector2{17, -12}, 3, ink);
        // The hub comes after the hands to cover the place where they meet.
        painter.FillCircle(centre, 4, rim);
        // A crescent: the moon's left half, less a narrower half ellipse.
        const Vector2 moon{78, 20};
        constexpr int ARC_POINTS = 16;
        // One closed outline of 34 points. Indices 0 to 16 run down the outer arc from (78, 5) to
        // (78, 35), and 33 - i places the inner arc backwards, so indices 17 to 33 climb to the
        // top again. Filling the inner arc forwards would make the outline cross itself. Halfway,
        // at i = 8, the outer point is at x 63 and the inner at x 72, so the crescent is 9 texels
        // thick there.
        std::array<Vector2, 2 * ARC_POINTS + 2> crescent{};
        for (int i = 0; i <= ARC_POINTS; ++i) {
            const float angle = 3.1415927f * static_cast<float>(i) / ARC_POINTS;
            crescent[static_cast<std::size_t>(i)] = moon + Vector2{-std::sin(angle) * 15.0f, -std::cos(angle) * 15.0f};
            crescent[static_cast<std::size_t>(2 * ARC_POINTS + 1 - i)] =
                moon + Vector2{-std::sin(angle) * 6.0f, -std::cos(angle) * 15.0f};
        }
        painter.SoftEllipse(moon + Vector2{-6, 0}, {12, 16}, 6, ArtColor::Rgb(0xFFF59D, 0.5f));
        painter.FillPolygon(crescent, Paint::Linear({62, 6}, ArtColor::Rgb(0xFFFDE7), {70, 36}, ArtColor::Rgb(0xFFC107)));
        painter.StrokePolygon(crescent, 1.5f, ArtColor::Rgb(0xF57F17));
        // Laid on last, over the hands and dots, so that it reads as glass on the upper part of
        // the clock.
        ArtShapes::Gloss(painter, Rect{16, 24, 56, 28}, 14, 0.3f);
    });
}

engine::Sprite UiArt::StarParticle() {
    return SpriteCache::Get("star-particle", 40, 40, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        const Vector2 centre{20, 21};
        painter.SoftEllipse(centre, {10, 10}, 9, ArtColor::Rgb(0xFFEE58, 0.55f));
        // The gradient's radius equals the star's outer radius of 17, so the tips reach the full
        // orange.
        painter.FillPolygon(
            ArtShapes::Star(centre, 17, 7, 5),
            Paint::Radial(centre, 17, ArtColor::Rgb(0xFFFDE7), ArtColor::Rgb(0xFFA000)));
        painter.StrokePolygon(ArtShapes::Star(centre, 17, 7, 5), 1.2f, ArtColor::Rgb(0xF57F17));
    });
}

}  // namespace game
