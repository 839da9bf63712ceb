#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace engine {
class Animator;
class Component;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// Changes to scene views that the game makes from its logic. A view the scene does not have
// (null) is skipped, so the logic runs the same with a partial scene.
class ViewEdits {
public:
    static void Show(engine::GameObject* object, bool shown);
    static void Show(engine::Component* component, bool shown);
    static void SetSprite(engine::Image* image, const engine::Sprite& sprite);
    static void SetText(engine::Text* label, std::string text);
    // The animator's "Active" flag.
    static void SetActiveFlag(engine::Animator* animator, bool active);
};

}  // namespace game
