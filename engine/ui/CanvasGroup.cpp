/*
 * Holds a group's alpha and pointer settings and answers whether an object may be interacted with.
 * SetInteractable, OnEnable and OnDisable all end in Recount, which updates a count shared by all
 * groups. AllowsInteraction reads that count first and climbs the parents only when it is not 0.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {
namespace {

// Main thread, as every component.
int& RefusingGroups() {
    static int count = 0;
    return count;
}

}  // namespace

// _active and _counted stay false: a copied true _counted would let Recount take away a share this
// group never added.
CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : ComponentOf<CanvasGroup>(other),
      _alpha(other._alpha),
      _interactable(other._interactable),
      _blocksRaycasts(other._blocksRaycasts) {}

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

void CanvasGroup::SetInteractable(bool interactable) {
    _interactable = interactable;
    Recount();
}

void CanvasGroup::OnEnable() {
    _active = true;
    Recount();
}

void CanvasGroup::OnDisable() {
    _active = false;
    Recount();
}

void CanvasGroup::Recount() {
    const bool refuses = _active && !_interactable;
    // Only a change moves the count, so repeated calls in the same state do not add twice.
    if (refuses != _counted) {
        RefusingGroups() += refuses ? 1 : -1;
        _counted = refuses;
    }
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    if (RefusingGroups() == 0) {
        return true;
    }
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
