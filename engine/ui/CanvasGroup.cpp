#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (group->Enabled() && !group->Interactable()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine
