/*
 * Each frame this weighs the animator state's length against its normalized time, and once the
 * time has caught up it attaches DestroyAfter, with _leaving making that happen only once.
 */
#include "game/actors/AddMoneyText.h"

#include "game/actors/DestroyAfter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"

namespace game {

void AddMoneyText::Update() {
    const auto* animator = GetGameObject()->GetComponent<engine::Animator>();
    if (_leaving || animator == nullptr) {
        return;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
    if (state.length > state.normalizedTime) {
        return;
    }
    _leaving = true;
    GetGameObject()->AddComponent<DestroyAfter>(LINGER_SECONDS);
}

}  // namespace game
