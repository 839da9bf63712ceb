/*
 * Paints the backdrop, sun, star and clouds in code and hands them out as sprites. Each method
 * gives SpriteCache::Get a key, a size in texels and a painting lambda, which runs just when the
 * key is not cached yet. Inside a lambda the layers go from back to front, and y grows downward,
 * so a smaller y is higher in the picture.
 */
#include "game/art/SkyArt.h"

#include "game/art/ArtColor.h"
#include "game/art/ArtShapes.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

#include <array>
#include <string>

namespace game {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Texture;
using engine::TexturePainter;
using engine::Vector2;

namespace {

struct Puff {
    float x;
    float y;
    float radius;
};

// Each cloud is a few overlapping puffs over a flat base, in texels of a 220 x 110 picture.
constexpr std::array<std::array<Puff, 5>, SkyArt::kCloudShapes> kCloudPuffs{{
    {{{62, 68, 30}, {100, 50, 38}, {142, 62, 30}, {170, 76, 20}, {40, 80, 18}}},
    {{{56, 72, 24}, {88, 56, 30}, {124, 46, 36}, {160, 64, 28}, {186, 80, 16}}},
    {{{70, 66, 34}, {112, 58, 30}, {146, 72, 22}, {46, 80, 16}, {170, 82, 14}}},
    {{{48, 76, 20}, {80, 60, 28}, {112, 66, 24}, {142, 54, 32}, {176, 74, 22}}},
}};

}  // namespace

engine::Sprite SkyArt::Sky() {
    return SpriteCache::Get("sky", 64, 128, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter(texture).FillRect(
            Rect{0, 0, 64, 128},
            Paint::Linear({0, 0}, ArtColor::Rgb(0xDCDCDC), {0, 128}, Color::White()));
    });
}

engine::Sprite SkyArt::Sun() {
    return SpriteCache::Get("sun", 160, 160, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        const Vector2 centre{80, 80};
        painter.SoftEllipse(centre, {52, 52}, 26, ArtColor::Rgb(0xFFD54F, 0.35f));
        painter.SoftEllipse(centre, {42, 42}, 10, ArtColor::Rgb(0xFFE082, 0.6f));
        // The gradient starts at {70, 70}, up and left of the disc's centre, so the light seems to
        // come from there. The lower right rim, about 14 + 36 = 50 texels away, lies past the
        // radius of 46 and takes the full amber.
        painter.FillCircle(
            centre, 36,
            Paint::Radial({70, 70}, 46, ArtColor::Rgb(0xFFF8D6), ArtColor::Rgb(0xFFB300)));
        painter.SoftEllipse({66, 64}, {12, 9}, 6, Color{1, 1, 1, 0.55f});
    });
}

engine::Sprite SkyArt::Star() {
    return SpriteCache::Get("star", 24, 24, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftEllipse({12, 12}, {4, 4}, 4, Color{1, 1, 1, 0.5f});
        const auto sparkle = ArtShapes::Star({12, 12}, 11, 2.6f, 4);
        painter.FillPolygon(sparkle, Color::White());
    });
}

engine::Sprite SkyArt::Cloud(int shape) {
    // Wrapped before it goes into the key, so shapes 1 and 5 share the texture "cloud/1", and -1
    // becomes 3, a valid row of kCloudPuffs.
    const int index = SpriteCache::Variant(shape, kCloudShapes);
    return SpriteCache::Get(
        "cloud/" + std::to_string(index), 220, 110, SpriteCache::kCentre,
        [index](Texture& texture) {
            TexturePainter painter(texture);
            const auto& puffs = kCloudPuffs[static_cast<std::size_t>(index)];
            // Shaded underside first, then the sunlit puffs slightly above it.
            const Color underside = ArtColor::Rgb(0xC9D6E3);
            painter.SoftShadow(Rect{32, 74, 156, 22}, 11, 3, underside);
            // All grey puffs go down before any white, or a later grey one would cover its white
            // neighbour.
            for (const Puff& puff : puffs) {
                painter.SoftEllipse({puff.x, puff.y + 5}, {puff.radius, puff.radius}, 3, underside);
            }
            painter.SoftShadow(Rect{34, 70, 152, 20}, 10, 3, Color::White());
            // The puff at y 68 with radius 30 ends at 97 in white and at 103 in grey, which leaves
            // a shaded rim of 6 texels below it.
            for (const Puff& puff : puffs) {
                painter.SoftEllipse({puff.x, puff.y}, {puff.radius - 1, puff.radius - 1}, 3,
                                    Color::White());
            }
        });
}

}  // namespace game
