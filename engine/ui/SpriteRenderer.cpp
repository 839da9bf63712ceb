/*
 * Places a sprite in the world, both as a bounding rectangle and as a draw call. Bounds works in
 * world space with the full matrix, while Draw works in screen pixels and hands size, rotation and
 * mirroring to the renderer separately.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Bounds.h"
#include "engine/ui/SortingLayers.h"

#include <cmath>

namespace engine {

// The name is resolved once and only its index is kept; if the lookup throws, the old layer stays.
void SpriteRenderer::SetSortingLayerName(std::string_view layer) { _sortingLayer = SortingLayers::IndexOf(layer); }

Rect SpriteRenderer::Bounds() const {
    const Transform& transform = *GetTransform();
    if (!_sprite) {
        const Vector3 position = transform.Position();
        return {position.x, position.y, 0.0f, 0.0f};
    }
    // The sprite's rectangle in local units; its pivot is measured from the top-left corner.
    const Vector2 size = _sprite->WorldSize();
    // A pivot of (0.5, 0.5) on a 2 by 1 sprite puts left at -1 and top at 0.5.
    const float left = -_sprite->pivot.x * size.x;
    const float top = _sprite->pivot.y * size.y;
    const Matrix4 toWorld = transform.LocalToWorldMatrix();
    // All four corners are needed, since under a rotation any of them may be the outermost.
    const Vector3 corners[] = {toWorld.MultiplyPoint({left, top, 0.0f}), toWorld.MultiplyPoint({left + size.x, top, 0.0f}),
                               toWorld.MultiplyPoint({left, top - size.y, 0.0f}),
                               toWorld.MultiplyPoint({left + size.x, top - size.y, 0.0f})};
    return BoundsOf(corners);
}

void SpriteRenderer::Draw(Renderer& renderer, const DrawContext& context) {
    if (!_sprite || !_sprite->texture) {
        return;
    }
    const Transform& transform = *GetTransform();
    const Vector3 scale = transform.LossyScale();
    // The size takes the scale without its sign; the sign goes into the flips below.
    const Vector2 size = Vector2::Scale(_sprite->WorldSize(), {std::fabs(scale.x), std::fabs(scale.y)}) *
                         context.mapping.pixelsPerUnit;
    const Vector2 anchor = context.mapping.ToScreen(transform.Position());
    // The unrotated rectangle, placed so that the pivot falls on the object's screen position.
    const Rect destination{anchor.x - _sprite->pivot.x * size.x, anchor.y - _sprite->pivot.y * size.y, size.x, size.y};

    TextureDrawOptions options;
    // The world turns counter-clockwise for positive angles; the screen's y points down.
    options.rotationDegrees = -transform.EulerAngles().z;
    options.pivot = _sprite->pivot;
    // Unequal means exactly one of the two mirrors, so a set flip and a negative scale cancel out.
    options.flipX = _flipX != (scale.x < 0.0f);
    options.flipY = _flipY != (scale.y < 0.0f);
    options.tint = _color.WithAlpha(_color.a * context.alpha);
    renderer.DrawSprite(*_sprite, destination, options);
}

}  // namespace engine
