/*
 * Enabling the panel starts a routine that waits, destroys the shown plane and deactivates the
 * panel.
 */
#include "game/panels/NewPlanePanel.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"

namespace game {

void NewPlanePanel::OnEnable() { StartRoutine(HideLater()); }

engine::Routine NewPlanePanel::HideLater() {
    co_await engine::WaitForSeconds(boom ? BOOM_SHOWN_SECONDS : SHOWN_SECONDS);
    engine::GameObject* panel = GetGameObject();
    // The plane is the first grandchild; an empty holder only skips the destroy.
    if (panel->ChildCount() > 0 && panel->GetChild(0)->ChildCount() > 0) {
        engine::Object::Destroy(panel->GetChild(0)->GetChild(0));
    }
    panel->SetActive(false);
}

}  // namespace game
