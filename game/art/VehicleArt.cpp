/*
 * Paints planes from above, buses from the side and a smoke puff. The public methods wrap a line
 * or colour number into range, build the cache key from the wrapped number and leave the drawing
 * to PaintPlane or PaintBus, or for the smoke to a short lambda. Both painters derive their shades
 * from one colour, so a new livery or bus needs just one more value. They draw from back to front,
 * and parts laid down later hide the joins of earlier ones.
 */
#include "game/art/VehicleArt.h"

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

// Keep as many values here as kLiveryCount says: fewer would still compile and leave the rest at
// 0, which is black.
constexpr std::array<std::uint32_t, VehicleArt::kLiveryCount> kLiveries{
    0xE53935, 0x1E88E5, 0xFDD835, 0x43A047, 0x8E24AA, 0xFB8C00, 0x00BFA5, 0xEC407A};

constexpr std::array<std::uint32_t, VehicleArt::kBusColourCount> kBusColours{0xF9A825, 0x1976D2,
                                                                             0xD32F2F};

// Both wings or both tail planes: the upper outline and its mirror below the fuselage axis.
void FillMirrored(TexturePainter& painter, std::array<Vector2, 4> upper, const Paint& paint,
                  const Color& edge) {
    std::array<Vector2, 4> lower = upper;
    for (Vector2& point : lower) {
        // The fuselage axis is y 100 in a picture 200 texels high, so y 8 becomes 192 and 92
        // becomes 108. This changes just the copy.
        point.y = 200.0f - point.y;
    }
    for (const auto& outline : {upper, lower}) {
        painter.FillPolygon(outline, paint);
        painter.StrokePolygon(outline, 1.5f, edge);
    }
}

// Engines come first, then wings and tail, then the fuselage, which covers the wing roots, and
// last the fin and the glass.
void PaintPlane(Texture& texture, Color livery) {
    TexturePainter painter(texture);
    const Color dark = ArtColor::Darker(livery, 0.35f);
    const Color edge = ArtColor::Darker(livery, 0.55f);
    const Paint wingPaint = Paint::Linear({0, 10}, ArtColor::Lighter(livery, 0.15f), {0, 100},
                                          ArtColor::Darker(livery, 0.2f));

    // Engines hang under the wings and stick out ahead of them.
    const Color engineGrey = ArtColor::Rgb(0x90A4AE);
    // The pods lie 44 texels above and below the axis. At y 56 the wing's front edge is near x
    // 109, so the wing hides the pod's rear and about 21 texels, up to x 130, stick out. A change
    // to the wing outline shifts that balance.
    for (const float y : {56.0f, 144.0f}) {
        const Rect pod{98, y - 6, 32, 12};
        painter.FillRoundedRect(
            pod, 6,
            Paint::Linear({0, pod.y}, ArtColor::Rgb(0xCFD8DC), {0, pod.y + 12}, engineGrey));
        painter.StrokeRoundedRect(pod, 6, 1.5f, ArtColor::Rgb(0x455A64));
        painter.FillEllipse({129, y}, {2.5f, 4.5f}, ArtColor::Rgb(0x37474F));
    }

    FillMirrored(painter, {Vector2{128, 92}, {84, 8}, {68, 8}, {88, 92}}, wingPaint, edge);
    FillMirrored(painter, {Vector2{46, 94}, {26, 58}, {16, 58}, {20, 94}}, wingPaint, edge);

    // Fuselage: a long capsule lit from the top edge, with a rounded nose at +x. The outline
    // is laid under the fills so the capsule and nose join without a seam.
    const Rect body{12, 86, 170, 28};
    const Vector2 nose{178, 100};
    // The outline is the body grown by 1.5 texels on each side, and the nose below it grows by the
    // same amount, so the visible edge has one width all round.
    painter.FillRoundedRect(Rect{10.5f, 84.5f, 173, 31}, 15.5f, edge);
    painter.FillEllipse(nose, {17.5f, 15.5f}, edge);
    // Shared by capsule and nose. Both span y 86 to 114 and the shade changes with y alone, so the
    // colours match where they overlap.
    const Paint bodyPaint = Paint::Linear({0, body.y}, ArtColor::Lighter(livery, 0.55f),
                                          {0, body.y + body.height}, dark);
    painter.FillRoundedRect(body, 14, bodyPaint);
    painter.FillEllipse(nose, {16, 14}, bodyPaint);
    painter.FillRoundedRect(Rect{30, 97, 132, 6}, 3, Color{1, 1, 1, 0.55f});

    // The fin seen edge-on runs along the tail.
    painter.FillRoundedRect(Rect{10, 96, 38, 8}, 4, dark);

    // Cockpit windows wrap round the nose.
    const Color glass = ArtColor::Rgb(0x263238);
    painter.FillPolygon(std::array<Vector2, 4>{Vector2{176, 89}, {186, 92}, {186, 98}, {176, 97}},
                        glass);
    painter.FillPolygon(
        std::array<Vector2, 4>{Vector2{176, 103}, {186, 102}, {186, 108}, {176, 111}}, glass);
    painter.FillRoundedRect(Rect{186, 94, 4, 12}, 2, glass);
}

// The front is on the left, so the windscreen and headlight have small x and the red tail light
// sits at x 151.
void PaintBus(Texture& texture, Color paint) {
    TexturePainter painter(texture);
    const Color dark = ArtColor::Darker(paint, 0.3f);
    const Color edge = ArtColor::Darker(paint, 0.55f);
    const Color tyre = ArtColor::Rgb(0x263238);

    ArtShapes::GroundShadow(painter, {80, 96}, {72, 4});

    const Rect body{4, 10, 152, 78};
    painter.FillRoundedRect(body, 12,
                            Paint::Linear({0, body.y}, ArtColor::Lighter(paint, 0.2f),
                                          {0, body.y + body.height}, dark));
    painter.StrokeRoundedRect(body, 12, 1.5f, edge);
    painter.FillRoundedRect(Rect{56, 5, 56, 7}, 3, ArtColor::Rgb(0xB0BEC5));
    painter.FillRect(Rect{5, 64, 150, 6}, ArtColor::Lighter(paint, 0.75f));
    painter.FillRoundedRect(Rect{3, 78, 154, 8}, 4, ArtColor::Rgb(0x37474F));

    // The windscreen is opaque; the door shows as a panel under the first window.
    painter.FillRoundedRect(
        Rect{8, 18, 15, 42}, 5,
        Paint::Linear({0, 18}, ArtColor::Rgb(0xE1F5FE), {0, 60}, ArtColor::Rgb(0x81D4FA)));
    // Spans x 27 to 49, as the first window does, and starts at y 48, 2 texels below that window's
    // last row. If the windows move, the door must follow.
    painter.StrokeRoundedRect(Rect{27, 48, 22, 28}, 2, 1.5f, edge);
    painter.DrawLine({38, 49}, {38, 75}, 1.5f, edge);

    // Side windows along the whole length: cut through to nearly clear glass so figures drawn
    // behind the bus show through.
    const Color glass = ArtColor::Rgb(0xE1F5FE, 0.3f);
    const engine::Rgba8 glassTexel{glass.RedByte(), glass.GreenByte(), glass.BlueByte(),
                                   glass.AlphaByte()};
    for (int window = 0; window < 5; ++window) {
        // Windows are 22 texels wide with gaps of 4, so they start at 27, 53, 79, 105 and 131, and
        // the last ends at 153. Measured from the centre (80, 52) at 200 texels per unit, that
        // gives the window area stated in the header, on which the placing of seated figures
        // relies.
        const int left = 27 + window * 26;
        for (int y = 16; y < 46; ++y) {
            for (int x = left; x < left + 22; ++x) {
                // Texels are set directly because glass painted over the body would leave the
                // opaque body underneath.
                texture.SetPixel(x, y, glassTexel);
            }
        }
        const Rect frame{static_cast<float>(left), 16, 22, 30};
        // The frame follows the cut, so its stroke covers the edge between body and glass.
        painter.StrokeRoundedRect(frame, 3, 2.5f, edge);
        painter.DrawLine({frame.x + 15, 20}, {frame.x + 5, 42}, 2.5f, Color{1, 1, 1, 0.35f});
    }

    painter.FillEllipse({7, 70}, {3, 4}, ArtColor::Rgb(0xFFF59D));
    painter.FillRoundedRect(Rect{151, 66, 5, 8}, 2, ArtColor::Rgb(0xFF5252));

    // The wheels come last to lie over the dark strip along the bottom. The arch is centred 2
    // texels above the tyre and is 3 texels larger, so more of it shows at the top: 5 texels above
    // and 1 below.
    for (const float x : {40.0f, 124.0f}) {
        painter.FillCircle({x, 86}, 14, dark);
        painter.FillCircle({x, 88}, 11, tyre);
        painter.FillCircle({x, 88}, 5, ArtColor::Rgb(0xB0BEC5));
        painter.FillCircle({x, 88}, 2, tyre);
    }
}

}  // namespace

Color VehicleArt::LiveryColour(int line) {
    return ArtColor::Rgb(
        kLiveries[static_cast<std::size_t>(SpriteCache::Variant(line, kLiveryCount))]);
}

engine::Sprite VehicleArt::Plane(int line) {
    const int livery = SpriteCache::Variant(line, kLiveryCount);
    return SpriteCache::Get(
        "plane/" + std::to_string(livery), 200, 200, SpriteCache::kCentre,
        [livery](Texture& texture) { PaintPlane(texture, LiveryColour(livery)); });
}

engine::Sprite VehicleArt::SmokePuff() {
    return SpriteCache::Get("smoke", 48, 48, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        // The greyer ellipse sits 4 texels lower than the white one, so it remains visible as
        // shade underneath.
        painter.SoftEllipse({24, 26}, {13, 12}, 8, ArtColor::Rgb(0xCFD8DC, 0.7f));
        painter.SoftEllipse({23, 22}, {11, 10}, 7, Color{1, 1, 1, 0.9f});
    });
}

engine::Sprite VehicleArt::Bus(int colour) {
    // Colour 4 becomes 1 and shares "bus/1" with colour 1.
    const int index = SpriteCache::Variant(colour, kBusColourCount);
    return SpriteCache::Get(
        "bus/" + std::to_string(index), 160, 104, SpriteCache::kCentre, [index](Texture& texture) {
            PaintBus(texture, ArtColor::Rgb(kBusColours[static_cast<std::size_t>(index)]));
        });
}

}  // namespace game
