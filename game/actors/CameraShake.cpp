/*
 * Pulse finds the tagged main camera, adds the component on first use and restarts its countdown;
 * Update then places the camera at a random offset from the saved rest position until time runs
 * out. The log line is written even without a camera.
 */
#include "game/actors/CameraShake.h"

#include "game/controller/GameRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Camera.h"

namespace game {

void CameraShake::Pulse() {
    engine::Log::Info(LOG_LINE);
    engine::GameObject* camera = engine::SceneManager::FindWithTag(engine::Camera::MainCameraTag);
    if (camera == nullptr) {
        return;
    }
    auto* shake = camera->GetComponent<CameraShake>();
    if (shake == nullptr) {
        shake = camera->AddComponent<CameraShake>();
    }
    shake->Restart();
}

void CameraShake::Restart() {
    // Only an idle camera is at rest; saving the position in mid-shake would keep an offset and
    // let repeated pulses shift the camera.
    if (_left <= 0.0f) {
        _rest = GetTransform()->LocalPosition();
    }
    _left = SECONDS;
}

void CameraShake::Update() {
    if (_left <= 0.0f) {
        return;
    }
    // Real time, so a speed boost does not shorten the pulse.
    _left -= engine::Time::UnscaledDeltaTime();
    if (_left <= 0.0f) {
        GetTransform()->SetLocalPosition(_rest);
        return;
    }
    const engine::Vector3 offset{GameRandom::Range(-AMPLITUDE, AMPLITUDE), GameRandom::Range(-AMPLITUDE, AMPLITUDE), 0.0f};
    GetTransform()->SetLocalPosition(_rest + offset);
}

}  // namespace game
