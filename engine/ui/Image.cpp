/*
 * Draws an image as a plain rectangle or a sprite, keeping only the left part when it is
 * horizontally filled.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

void Image::Draw(Renderer& renderer, const DrawContext& context) {
    Rect area = ScreenRect(context.mapping);
    const Color color = DrawColor(context);
    // The fill amount is ignored for a Simple image, which is drawn whole whatever was set.
    const float fill = _type == Type::FilledHorizontal ? _fillAmount : 1.0f;
    if (fill <= 0.0f || color.a <= 0.0f) {
        return;
    }
    area.width *= fill;
    if (!_sprite) {
        renderer.FillRect(area, color);
        return;
    }
    TextureDrawOptions options;
    options.tint = color;
    // Turned about its centre as a world sprite is, so a spinning icon spins.
    options.rotationDegrees = -GetTransform()->EulerAngles().z;
    if (fill < 1.0f) {
        // Source and area shrink together so the sprite is cropped, not squeezed: at fill 0.25 a
        // 200-wide area becomes 50, taken from 16 of a 64-wide source.
        options.source = Rect{0.0f, 0.0f, _sprite->source.width * fill, _sprite->source.height};
    }
    renderer.DrawSprite(*_sprite, area, options);
}

}  // namespace engine
