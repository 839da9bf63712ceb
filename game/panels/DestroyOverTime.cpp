/*
 * Looks up the listed windows once at the start, then polls them each frame and destroys its own
 * object as soon as one is active in the hierarchy.
 */
#include "game/panels/DestroyOverTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace game {

void DestroyOverTime::Start() {
    for (std::size_t at = 0; at < WINDOW_NAMES.size(); ++at) {
        _panels[at] = engine::SceneManager::Find(WINDOW_NAMES[at]);
    }
}

void DestroyOverTime::Update() {
    // A null entry counts as closed, so a window that was not found is simply skipped.
    const bool opened = std::any_of(_panels.begin(), _panels.end(),
                                    [](const engine::GameObject* panel) { return panel != nullptr && panel->ActiveInHierarchy(); });
    if (opened) {
        engine::Object::Destroy(GetGameObject());
    }
}

}  // namespace game
