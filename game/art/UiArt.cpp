/*
 * Paints the coin, the buttons, the window card and the two halves of the progress bar. The
 * methods share no state of their own: each describes its picture in a lambda and leaves storage
 * to SpriteCache, which runs the lambda when the key is new. Depth comes from stacking, with a
 * shadow or dark copy below, a gradient face over it and highlights last, so the order of the
 * calls matters.
 */
#include "game/art/UiArt.h"

#include "game/art/ArtColor.h"
#include "game/art/ArtShapes.h"
#include "game/art/SpriteCache.h"

#include "engine/render/TexturePainter.h"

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

// What tells one button look from another. The key names the cached picture, so two looks with
// different colours must not share one.
struct ButtonStyle {
    const char* key;
    std::uint32_t colour;
};

ButtonStyle StyleOf(ButtonLook look) {
    switch (look) {
        case ButtonLook::CannotAfford: return {"button/cannot-afford", 0x9E9E9E};
        case ButtonLook::Affordable: return {"button/affordable", 0x1E9BF0};
        case ButtonLook::Unlock: return {"button/unlock", 0x43A047};
        case ButtonLook::Reset: return {"button/reset", 0xF4511E};
    }
    // Reached just by a value outside the enumerators; it gets the CannotAfford picture and shares
    // its cache entry.
    return {"button/cannot-afford", 0x9E9E9E};
}

}  // namespace

engine::Sprite UiArt::Coin() {
    return SpriteCache::Get("coin", 64, 64, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        const Vector2 centre{32, 30};
        ArtShapes::GroundShadow(painter, {32, 58}, {20, 3}, 0.3f);
        // The same disc 2.5 texels lower shows below the rim as the coin's thickness.
        painter.FillCircle(centre + Vector2{0, 2.5f}, 27, ArtColor::Rgb(0xA86F00));
        painter.FillCircle(centre, 27, ArtColor::Rgb(0xE0A000));
        painter.FillCircle(
            centre, 22,
            Paint::Radial({24, 20}, 34, ArtColor::Rgb(0xFFF3B0), ArtColor::Rgb(0xF9A825)));
        painter.StrokeEllipse(centre, {18, 18}, 2, ArtColor::Rgb(0xE09000, 0.7f));
        // Embossed star: a dark copy set off down-right reads as its raised edge.
        painter.FillPolygon(ArtShapes::Star(centre + Vector2{1, 1.5f}, 13, 5.5f, 5),
                            ArtColor::Rgb(0xC77800));
        // The gradient runs from y 17 to 43, which is the star's centre 30 less and plus its
        // radius 13, so the full range of gold falls on the star.
        painter.FillPolygon(
            ArtShapes::Star(centre, 13, 5.5f, 5),
            Paint::Linear({0, 17}, ArtColor::Rgb(0xFFF8E1), {0, 43}, ArtColor::Rgb(0xFFCA28)));
        painter.SoftEllipse({22, 16}, {7, 4}, 3, Color{1, 1, 1, 0.5f});
    });
}

engine::Sprite UiArt::Button(ButtonLook look) {
    const ButtonStyle style = StyleOf(look);
    // The lambda holds a copy of the style, and the key is a string literal, so neither depends on
    // the local variable.
    return SpriteCache::Get(style.key, 192, 72, SpriteCache::kCentre, [style](Texture& texture) {
        TexturePainter painter(texture);
        const Color base = ArtColor::Rgb(style.colour);
        painter.SoftShadow(Rect{6, 12, 180, 56}, 18, 4, Color{0, 0, 0, 0.35f});
        // This darker slab ends at y 66 and the face over it at y 60, so 6 texels stay visible as
        // the button's lower edge. Moving one without the other changes how thick the button
        // looks.
        painter.FillRoundedRect(Rect{4, 10, 184, 56}, 18, ArtColor::Darker(base, 0.35f));
        const Rect face{4, 4, 184, 56};
        painter.FillRoundedRect(
            face, 18, Paint::Linear({0, 4}, ArtColor::Lighter(base, 0.3f), {0, 60}, base));
        ArtShapes::Gloss(painter, face, 18, 0.4f);
        painter.StrokeRoundedRect(face, 18, 1.5f, ArtColor::Darker(base, 0.2f));
    });
}

engine::Sprite UiArt::Panel() {
    return SpriteCache::Get("panel", 256, 192, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        painter.SoftShadow(Rect{10, 12, 236, 172}, 20, 6, Color{0, 0, 0, 0.35f});
        const Rect card{8, 6, 240, 176};
        painter.FillRoundedRect(
            card, 20,
            Paint::Linear({0, 6}, ArtColor::Rgb(0xFFFCF2), {0, 182}, ArtColor::Rgb(0xF6E3BF)));
        painter.StrokeRoundedRect(card, 20, 3, ArtColor::Rgb(0xC9A46A));
        painter.StrokeRoundedRect(Rect{14, 12, 228, 164}, 15, 1.5f, ArtColor::Rgb(0xFFFFFF, 0.8f));
    });
}

engine::Sprite UiArt::ProgressFrame() {
    return SpriteCache::Get("progress/frame", 256, 32, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        const Rect track{1, 1, 254, 30};
        // Dark above and lighter below, the reverse of the fill, so the track looks sunken. The
        // radius 15 is half the height of 30, which makes the ends half circles.
        painter.FillRoundedRect(
            track, 15,
            Paint::Linear({0, 1}, ArtColor::Rgb(0x1C262B), {0, 31}, ArtColor::Rgb(0x37474F)));
        painter.StrokeRoundedRect(track, 15, 2, ArtColor::Rgb(0x78909C));
    });
}

engine::Sprite UiArt::ProgressFill() {
    return SpriteCache::Get("progress/fill", 248, 24, SpriteCache::kCentre, [](Texture& texture) {
        TexturePainter painter(texture);
        // The bar fills its whole texture; 248 x 24 is the frame's 256 x 32 less 4 texels on each
        // side, so a change of the frame's size must be carried over here.
        const Rect bar{0, 0, 248, 24};
        painter.FillRoundedRect(
            bar, 12,
            Paint::Linear({0, 0}, ArtColor::Rgb(0xC5E1A5), {0, 24}, ArtColor::Rgb(0x43A047)));
        ArtShapes::Gloss(painter, bar, 12, 0.45f);
    });
}

}  // namespace game
