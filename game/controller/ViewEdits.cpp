/*
 * Applies single changes to scene views, each after a null check, so callers can pass on whatever
 * the scene provides.
 */
#include "game/controller/ViewEdits.h"

#include "game/controller/ControllerScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void ViewEdits::Show(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void ViewEdits::Show(engine::Component* component, bool shown) {
    if (component != nullptr) {
        // Switches the whole object that holds the component, so its other components are affected
        // too.
        component->GetGameObject()->SetActive(shown);
    }
}

void ViewEdits::SetSprite(engine::Image* image, const engine::Sprite& sprite) {
    if (image != nullptr) {
        image->SetSprite(sprite);
    }
}

void ViewEdits::SetText(engine::Text* label, std::string text) {
    if (label != nullptr) {
        // The label takes over the by-value string, which saves a copy.
        label->SetText(std::move(text));
    }
}

void ViewEdits::SetActiveFlag(engine::Animator* animator, bool active) {
    if (animator != nullptr) {
        animator->SetBool(ViewNames::ACTIVE, active);
    }
}

}  // namespace game
