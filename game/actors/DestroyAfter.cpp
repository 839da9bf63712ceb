/*
 * Adds up game time each frame, so a time scale of zero holds the countdown.
 */
#include "game/actors/DestroyAfter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void DestroyAfter::Update() {
    _elapsed += engine::Time::DeltaTime();
    if (_elapsed >= _seconds) {
        engine::Object::Destroy(GetGameObject());
    }
}

}  // namespace game
