/*
 * Draws the airport's ground pieces from shapes and gradients instead of loading images. Each
 * method hands SpriteCache a key, a pixel size, a pivot and a lambda that paints the texture; the
 * lambdas capture nothing, so a picture depends on constants alone. Coordinates are texture pixels
 * with y running down, and 200 pixels make one unit of the sizes given in the header. Later shapes
 * cover earlier ones, so the order of calls is part of each picture.
 */
#include "game/art/AirportArt.h"

#include "game/art/ArtColor.h"
#include "game/art/ArtShapes.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <array>
#include <cstdint>
#include <utility>

namespace game {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Texture;
using engine::TexturePainter;
using engine::Vector2;

namespace {

constexpr Color kLine = ArtColor::Rgb(0xF5F5F5);
constexpr Color kMarking = ArtColor::Rgb(0xFFCA28);

}  // namespace

engine::Sprite AirportArt::Runway() {
    return SpriteCache::Get("runway", 512, 96, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.FillRect(Rect{0, 0, 512, 96}, ArtColor::Rgb(0x78909C));
        painter.FillRect(Rect{0, 6, 512, 84}, Paint::Linear({0, 6}, ArtColor::Rgb(0x546E7A),
                                                            {0, 90}, ArtColor::Rgb(0x455A64)));
        painter.FillRect(Rect{0, 10, 512, 3}, kLine);
        painter.FillRect(Rect{0, 83, 512, 3}, kLine);
        // Eight dashes per tile, so the strip repeats seamlessly.
        for (int dash = 0; dash < 8; ++dash) {
            // A dash covers 14 to 50 of its 64 pixels, leaving gaps of 28. The last ends at 498,
            // and the 14 pixels after it plus the next tile's first 14 give the same 28 across the
            // join.
            painter.FillRect(Rect{static_cast<float>(dash * 64 + 14), 45, 36, 6}, kLine);
        }
    });
}

engine::Sprite AirportArt::GrandRunway() {
    return SpriteCache::Get("runway-grand", 512, 96, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.FillRect(Rect{0, 0, 512, 96}, ArtColor::Rgb(0x90A4AE));
        painter.FillRect(Rect{0, 6, 512, 84}, Paint::Linear({0, 6}, ArtColor::Rgb(0x455A64),
                                                            {0, 90}, ArtColor::Rgb(0x37474F)));
        painter.FillRect(Rect{0, 10, 512, 4}, kLine);
        painter.FillRect(Rect{0, 82, 512, 4}, kLine);
        // Sixteen lights and eight double dashes per tile, so the strip repeats seamlessly.
        for (int light = 0; light < 16; ++light) {
            // Lights sit at 16, 48 and so on to 496, half a step from both ends, so the spacing of
            // 32 carries over the join.
            const float x = static_cast<float>(light * 32 + 16);
            for (const float y : {20.0f, 76.0f}) {
                painter.SoftEllipse({x, y}, {5, 5}, 4, ArtColor::Rgb(0xFFF176, 0.55f));
                painter.FillCircle({x, y}, 2.2f, ArtColor::Rgb(0xFFFDE7));
            }
        }
        for (int dash = 0; dash < 8; ++dash) {
            // Dashes of 44 leave gaps of 20, and the 10 pixels at either end add up to the same
            // gap between tiles. The pair covers y 41 to 46 and 50 to 55, even about the centre
            // line at 48.
            const float x = static_cast<float>(dash * 64 + 10);
            painter.FillRect(Rect{x, 41, 44, 5}, kLine);
            painter.FillRect(Rect{x, 50, 44, 5}, kLine);
        }
    });
}

engine::Sprite AirportArt::Road() {
    return SpriteCache::Get("road", 256, 64, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.FillRect(Rect{0, 0, 256, 64}, Paint::Linear({0, 0}, ArtColor::Rgb(0x616161),
                                                            {0, 64}, ArtColor::Rgb(0x4E4E4E)));
        painter.FillRect(Rect{0, 0, 256, 5}, ArtColor::Rgb(0xBDBDBD));
        painter.FillRect(Rect{0, 59, 256, 5}, ArtColor::Rgb(0x9E9E9E));
        for (int dash = 0; dash < 4; ++dash) {
            // Dashes run from 12 to 52 in each 64, with 24 between them; the final one ends at
            // 244, so the 12 left and the next tile's 12 keep the rhythm.
            painter.FillRect(Rect{static_cast<float>(dash * 64 + 12), 30, 40, 4}, kLine);
        }
    });
}

engine::Sprite AirportArt::Platform() {
    return SpriteCache::Get("platform", 192, 128, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{6, 8, 182, 116}, 10, 4, Color{0, 0, 0, 0.3f});
        const Rect pad{4, 4, 184, 116};
        painter.FillRoundedRect(
            pad, 10,
            Paint::Linear({0, 4}, ArtColor::Rgb(0xCFD8DC), {0, 120}, ArtColor::Rgb(0xB0BEC5)));
        // The joints split the 184-pixel pad into four slabs of 46, counted from its left edge at
        // 4. They stop 2 pixels short of the pad's edges, where the outline follows.
        for (const float x : {50.0f, 96.0f, 142.0f}) {
            painter.DrawLine({x, 6}, {x, 118}, 1, ArtColor::Rgb(0x90A4AE));
        }
        painter.DrawLine({6, 62}, {186, 62}, 1, ArtColor::Rgb(0x90A4AE));
        painter.StrokeRoundedRect(pad, 10, 2, ArtColor::Rgb(0x90A4AE));
        // Lead-in line along the taxi direction, ending at the stop bar.
        painter.FillRect(Rect{12, 59, 140, 6}, kMarking);
        painter.FillPolygon(std::array<Vector2, 3>{Vector2{132, 52}, {150, 62}, {132, 72}},
                            kMarking);
        for (int block = 0; block < 4; ++block) {
            // Even blocks are red and odd ones pale, and the four 17-pixel blocks stack without
            // gaps from y 30 to 98.
            const Color colour = block % 2 == 0 ? ArtColor::Rgb(0xE53935) : kLine;
            painter.FillRect(Rect{160, static_cast<float>(30 + block * 17), 8, 17}, colour);
        }
    });
}

engine::Sprite AirportArt::QueueArea() {
    return SpriteCache::Get("queue", 160, 128, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{4, 6, 154, 120}, 8, 4, Color{0, 0, 0, 0.25f});
        painter.FillRoundedRect(Rect{2, 2, 156, 120}, 8, ArtColor::Rgb(0xEFE6D8));
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 8; ++column) {
                // Only squares whose row and column add up to an even number are painted; the base
                // colour shows as the others. Eight columns of 19 fill 4 to 156 and six rows of
                // 19.5 fill 4 to 121, inside the base.
                if ((row + column) % 2 == 0) {
                    painter.FillRect(Rect{static_cast<float>(4 + column * 19),
                                          static_cast<float>(4 + row * 19.5f), 19, 19.5f},
                                     ArtColor::Rgb(0xE0D3BE));
                }
            }
        }
        painter.StrokeRoundedRect(Rect{2, 2, 156, 120}, 8, 2, ArtColor::Rgb(0xBCAA8E));
        // Two rope lanes between rows of posts.
        const Color rope = ArtColor::Rgb(0xC62828);
        for (const float y : {32.0f, 92.0f}) {
            // The rope goes first so that the posts, 40 pixels apart with the outer two on its
            // ends, cover it where they meet.
            painter.DrawLine({20, y}, {140, y}, 3, rope);
            for (const float x : {20.0f, 60.0f, 100.0f, 140.0f}) {
                painter.FillCircle({x, y + 1.5f}, 6, Color{0, 0, 0, 0.2f});
                painter.FillCircle({x, y}, 5, ArtColor::Rgb(0x546E7A));
                painter.FillCircle({x - 1.2f, y - 1.2f}, 2, ArtColor::Rgb(0xCFD8DC));
            }
        }
    });
}

engine::Sprite AirportArt::Conveyor() {
    return SpriteCache::Get("conveyor", 192, 48, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{4, 6, 186, 40}, 8, 3, Color{0, 0, 0, 0.3f});
        painter.FillRoundedRect(Rect{2, 2, 188, 42}, 8, ArtColor::Rgb(0x90A4AE));
        painter.FillRect(Rect{8, 9, 176, 28}, ArtColor::Rgb(0x37474F));
        for (int slat = 0; slat < 22; ++slat) {
            // Twenty-two slats at steps of 8 match the belt's 176 pixels: the first is at 10 and
            // the last at 178, both on the belt that spans 8 to 184.
            const float x = 10.0f + static_cast<float>(slat) * 8.0f;
            painter.DrawLine({x, 10}, {x, 36}, 1, ArtColor::Rgb(0x263238));
        }
        painter.FillRect(Rect{8, 9, 176, 2}, ArtColor::Rgb(0xCFD8DC));
        struct Bag {
            float x;
            float width;
            std::uint32_t colour;
        };
        for (const Bag& bag :
             {Bag{22, 30, 0x1E88E5}, Bag{84, 24, 0xE53935}, Bag{136, 34, 0x43A047}}) {
            const Rect box{bag.x, 13, bag.width, 20};
            const Color colour = ArtColor::Rgb(bag.colour);
            painter.FillRoundedRect(Rect{box.x + 1, box.y + 2, box.width, box.height}, 4,
                                    Color{0, 0, 0, 0.35f});
            painter.FillRoundedRect(
                box, 4,
                Paint::Linear({0, box.y}, ArtColor::Lighter(colour, 0.2f), {0, box.y + box.height},
                              ArtColor::Darker(colour, 0.2f)));
            // The handle is 10 wide and centred on the bag: for the first one, 22 + 15 - 5 puts it
            // at 32 to 42.
            painter.FillRoundedRect(Rect{box.x + box.width * 0.5f - 5, box.y + 8, 10, 4}, 2,
                                    ArtColor::Darker(colour, 0.45f));
        }
    });
}

engine::Sprite AirportArt::Tree() {
    return SpriteCache::Get("tree", 64, 84, SpriteCache::kBottomCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        ArtShapes::GroundShadow(painter, {32, 80}, {22, 3.5f});
        painter.FillRoundedRect(
            Rect{28, 50, 8, 31}, 3,
            Paint::Linear({28, 0}, ArtColor::Rgb(0x8D6E63), {36, 0}, ArtColor::Rgb(0x5D4037)));
        const Color shade = ArtColor::Rgb(0x2E7D32);
        // The dark circles go down first, shifted right and down and a pixel larger than the
        // matching leaves, so a rim of shade shows at the lower right. The fourth has no light
        // counterpart and fills the crown's underside, over the top of the trunk.
        for (const auto& [centre, radius] : std::array<std::pair<Vector2, float>, 4>{
                 {{{20, 42}, 14}, {{44, 42}, 14}, {{32, 26}, 20}, {{32, 46}, 12}}}) {
            painter.FillCircle(centre + Vector2{1.5f, 2.5f}, radius, shade);
        }
        // One gradient in texture coordinates serves all the leaf circles, so the light falls on
        // the crown as a whole from the upper left instead of restarting in each circle.
        const Paint leaves =
            Paint::Radial({24, 16}, 48, ArtColor::Rgb(0x9CCC65), ArtColor::Rgb(0x388E3C));
        for (const auto& [centre, radius] : std::array<std::pair<Vector2, float>, 3>{
                 {{{20, 40}, 13}, {{43, 40}, 13}, {{32, 25}, 19}}}) {
            painter.FillCircle(centre, radius, leaves);
        }
        painter.SoftEllipse({24, 18}, {6, 4}, 3, Color{1, 1, 1, 0.25f});
    });
}

engine::Sprite AirportArt::TwinConveyor() {
    return SpriteCache::Get("conveyor-twin", 192, 48, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{4, 6, 186, 40}, 8, 3, Color{0, 0, 0, 0.3f});
        painter.FillRoundedRect(Rect{2, 2, 188, 42}, 8, ArtColor::Rgb(0xFFB300));
        for (const float top : {7.0f, 25.0f}) {
            painter.FillRect(Rect{8, top, 176, 14}, ArtColor::Rgb(0x37474F));
            for (int slat = 0; slat < 22; ++slat) {
                const float x = 10.0f + static_cast<float>(slat) * 8.0f;
                painter.DrawLine({x, top}, {x, top + 14}, 1, ArtColor::Rgb(0x263238));
            }
        }
        struct Case {
            float x;
            float y;
            float width;
            std::uint32_t colour;
        };
        // The y values are tied to the belts above: 9 and 27 are each belt's top plus 2, which
        // centres a 10-pixel case on 14 pixels. Moving a belt means moving its four cases too.
        for (const Case& bag : {Case{14, 9, 22, 0x8E24AA}, Case{52, 9, 18, 0x1E88E5}, Case{96, 9, 26, 0xE53935},
                                Case{146, 9, 20, 0x43A047}, Case{30, 27, 24, 0xF4511E}, Case{78, 27, 20, 0x00ACC1},
                                Case{122, 27, 28, 0x6D4C41}, Case{162, 27, 16, 0xFDD835}}) {
            const Rect box{bag.x, bag.y, bag.width, 10};
            const Color colour = ArtColor::Rgb(bag.colour);
            painter.FillRoundedRect(Rect{box.x + 1, box.y + 1.5f, box.width, box.height}, 3, Color{0, 0, 0, 0.35f});
            painter.FillRoundedRect(box, 3,
                                    Paint::Linear({0, box.y}, ArtColor::Lighter(colour, 0.2f), {0, box.y + box.height},
                                                  ArtColor::Darker(colour, 0.2f)));
        }
    });
}

engine::Sprite AirportArt::Hallway() {
    return SpriteCache::Get("hallway", 128, 48, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{2, 8, 124, 38}, 6, 3, Color{0, 0, 0, 0.3f});
        painter.FillRoundedRect(Rect{0, 4, 128, 38}, 4, ArtColor::Rgb(0x4FC3F7));
        painter.FillRoundedRect(
            Rect{0, 10, 128, 26}, 3,
            Paint::Linear({0, 10}, ArtColor::Rgb(0xF5F5F5), {0, 36}, ArtColor::Rgb(0xCFD8DC)));
        for (int rib = 0; rib < 8; ++rib) {
            // Ribs stand 16 apart, start 8 from the edge and end at 120, so hallways laid end to
            // end keep the spacing.
            const float x = 8.0f + static_cast<float>(rib) * 16.0f;
            painter.DrawLine({x, 5}, {x, 41}, 2, ArtColor::Rgb(0x90A4AE));
        }
        // The side rails come after the ribs to cover their ends at y 5 and 41.
        painter.DrawLine({0, 5}, {128, 5}, 2, ArtColor::Rgb(0x0288D1));
        painter.DrawLine({0, 41}, {128, 41}, 2, ArtColor::Rgb(0x0288D1));
    });
}

engine::Sprite AirportArt::GlassHallway() {
    return SpriteCache::Get("hallway-glass", 128, 48, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{2, 8, 124, 38}, 6, 3, Color{0, 0, 0, 0.3f});
        painter.FillRoundedRect(Rect{0, 4, 128, 38}, 4, ArtColor::Rgb(0x546E7A));
        for (int pane = 0; pane < 4; ++pane) {
            // Panes of 29 in steps of 31 leave 2 pixels of frame between them; the four run from 3
            // to 125, which leaves 3 pixels at both ends.
            const float x = 3.0f + static_cast<float>(pane) * 31.0f;
            const Rect glass{x, 8, 29, 30};
            painter.FillRect(glass, Paint::Linear({x, 8}, ArtColor::Rgb(0xE0F7FA), {x + 29, 38}, ArtColor::Rgb(0x4DD0E1)));
            painter.DrawLine({x + 5, 34}, {x + 18, 11}, 2, ArtColor::Rgb(0xFFFFFF, 0.7f));
        }
        painter.DrawLine({0, 23}, {128, 23}, 2, ArtColor::Rgb(0x37474F));
        painter.DrawLine({0, 5}, {128, 5}, 2, ArtColor::Rgb(0xFF7043));
        painter.DrawLine({0, 41}, {128, 41}, 2, ArtColor::Rgb(0xFF7043));
    });
}

engine::Sprite AirportArt::Grass() {
    // Mown bands and soft patches rather than blades, so the lawn still looks right when a line
    // view stretches it.
    return SpriteCache::Get("grass", 128, 128, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.FillRect(Rect{0, 0, 128, 128}, ArtColor::Rgb(0x7CB342));
        // The base shows in the even bands. Band 0 is dark and band 7 light, so the stripes still
        // alternate where tiles meet vertically.
        for (int band = 1; band < 8; band += 2) {
            painter.FillRect(Rect{0, static_cast<float>(band * 16), 128, 16},
                             ArtColor::Rgb(0x8BC34A, 0.6f));
        }
        const Color patch = ArtColor::Rgb(0x558B2F, 0.25f);
        // Patches keep clear of the edges, as one cut off there would show a seam. The lowest,
        // centred at 100, 110, reaches only 122 and 126 even with the blur of 8 added to its
        // radii.
        for (const Vector2 centre :
             {Vector2{28, 30}, Vector2{92, 52}, Vector2{50, 96}, Vector2{100, 110}}) {
            painter.SoftEllipse(centre, {14, 8}, 8, patch);
        }
    });
}

}  // namespace game
