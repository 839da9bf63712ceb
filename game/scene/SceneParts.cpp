/*
 * Creates single scene objects with their component, placement and look set in one call. Image and
 * Label both build on Rect, which gives them a RectTransform pinned to one anchor point;
 * WorldSprite skips that and places a plain transform in the world. Callers get a raw pointer to
 * the new part and adjust it further, for example to make it tappable.
 */
#include "game/scene/SceneParts.h"

#include "game/art/SpriteCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace game {

engine::GameObject* SceneParts::Rect(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                                     engine::Vector2 size, engine::Vector2 anchor) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Both anchors share one point, so the size delta is the object's whole size and the parent's
    // size does not stretch it.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return object;
}

engine::Image* SceneParts::Image(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                                 engine::Vector2 size, std::optional<engine::Sprite> sprite, engine::Color color,
                                 engine::Vector2 anchor) {
    auto* image = Rect(name, parent, centre, size, anchor)->AddComponent<engine::Image>();
    // Without a sprite the image is just its tint colour, as for the background of a line view.
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    // Images ignore taps by default so that decorations do not block what lies under them; button
    // builders switch this on again afterwards.
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* SceneParts::Label(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                                engine::Vector2 size, float fontSize, engine::Color color, engine::TextAlign align,
                                engine::Vector2 anchor) {
    auto* label = Rect(name, parent, centre, size, anchor)->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetVerticalAlign(engine::Text::VerticalAlign::Middle);
    label->SetWordWrap(false);
    label->SetRaycastTarget(false);
    return label;
}

engine::SpriteRenderer* SceneParts::WorldSprite(const std::string& name, engine::Transform* parent,
                                                const engine::Sprite& sprite, engine::Vector3 position,
                                                engine::Vector2 scale, int sortingOrder) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetLocalScale({scale.x, scale.y, 1.0f});
    auto* look = object->AddComponent<engine::SpriteRenderer>(sprite);
    look->SetSortingOrder(sortingOrder);
    return look;
}

// Painted pure white so that a tint shows as its own colour. Being 8 x 8 and uniform, it can be
// stretched to any size without visible distortion.
engine::Sprite SceneParts::Solid() {
    return SpriteCache::Get("scene.solid", 8, 8, SpriteCache::kCentre,
                            [](engine::Texture& texture) { engine::TexturePainter(texture).Clear(engine::Color::White()); });
}

}  // namespace game
