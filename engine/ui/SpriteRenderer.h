#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/IDrawable.h"

#include <optional>
#include <string_view>

namespace engine {

// Draws a sprite at its object's world position, turned by the rotation about z and sized by
// the sprite's world size times the object's scale (a negative scale mirrors it). Nothing is
// drawn without a sprite or while the component is disabled.
class SpriteRenderer : public ComponentOf<SpriteRenderer>, public IDrawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite) : _sprite(std::move(sprite)) {}

    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::optional<Sprite> sprite) { _sprite = std::move(sprite); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    int SortingLayer() const override { return _sortingLayer; }
    // Throws std::invalid_argument for a layer never defined (see SortingLayers).
    void SetSortingLayerName(std::string_view layer);
    int SortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The axis-aligned world rectangle the sprite covers; empty at the position without a sprite.
    Rect Bounds() const;

    void Draw(Renderer& renderer, const DrawContext& context) override;

private:
    std::optional<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    int _sortingLayer = 0;
    int _sortingOrder = 0;
};

}  // namespace engine
