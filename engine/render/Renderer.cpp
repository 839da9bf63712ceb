/*
 * Builds the sprite and aligned-text helpers on the virtual DrawTexture, MeasureText and DrawText,
 * so they work alike on every backend.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::DrawSprite(const Sprite& sprite, const Rect& destination,
                          const TextureDrawOptions& options) {
    if (!sprite.texture) {
        return;
    }
    TextureDrawOptions inSprite = options;
    // The part is relative to the sprite: x 8 in a sprite at texel 64 becomes 72. It is not
    // limited to the sprite's rectangle.
    if (options.source) {
        inSprite.source = Rect{sprite.source.x + options.source->x,
                                sprite.source.y + options.source->y, options.source->width,
                                options.source->height};
    } else {
        inSprite.source = sprite.source;
    }
    DrawTexture(*sprite.texture, destination, inSprite);
}

void Renderer::DrawTextInRect(std::string_view text, const Rect& box, const TextStyle& style,
                              Color color, TextAlign align) {
    const Vector2 size = MeasureText(text, style);
    float x = box.x;
    // Text wider than the box gives a negative offset: 120 in 100, centred, starts 10 to the left.
    if (align == TextAlign::Center) {
        x += (box.width - size.x) * 0.5f;
    } else if (align == TextAlign::Right) {
        x += box.width - size.x;
    }
    DrawText(text, Vector2{x, box.y + (box.height - size.y) * 0.5f}, style, color);
}

}  // namespace engine
