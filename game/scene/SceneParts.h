#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Small builders for the scene's objects.
class SceneParts {
public:
    // A user-interface object whose centre sits at `centre` measured from the parent's anchor
    // point (top-left by default, y up).
    static engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                                    engine::Vector2 size, engine::Vector2 anchor = {0.0f, 1.0f});
    static engine::Image* Image(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                                engine::Vector2 size, std::optional<engine::Sprite> sprite,
                                engine::Color color = engine::Color::White(), engine::Vector2 anchor = {0.0f, 1.0f});
    static engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                               engine::Vector2 size, float fontSize, engine::Color color,
                               engine::TextAlign align = engine::TextAlign::Left, engine::Vector2 anchor = {0.0f, 1.0f});
    // A sprite in the world.
    static engine::SpriteRenderer* WorldSprite(const std::string& name, engine::Transform* parent,
                                               const engine::Sprite& sprite, engine::Vector3 position,
                                               engine::Vector2 scale = {1.0f, 1.0f}, int sortingOrder = 0);
    // A plain white square to tint: ground strips and fills.
    static engine::Sprite Solid();
};

}  // namespace game
