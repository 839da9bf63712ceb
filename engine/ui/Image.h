#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <optional>

namespace engine {

// A sprite stretched over the rectangle, or the rectangle in plain colour without one. A filled
// image shows only the left fraction given by the fill amount (progress bars).
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, FilledHorizontal };

    Image() = default;
    explicit Image(Sprite sprite) : _sprite(std::move(sprite)) {}

    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::optional<Sprite> sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void Draw(Renderer& renderer, const DrawContext& context) override;

private:
    std::optional<Sprite> _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1.0f;
};

}  // namespace engine
