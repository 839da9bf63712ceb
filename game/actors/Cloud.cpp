#include "game/actors/Cloud.h"

#include "game/controller/GameRandom.h"

#include "engine/core/Transform.h"

namespace game {

namespace {

constexpr float DRIFT_PER_SPEED = 0.0001f;
constexpr float RIGHT_EDGE_X = 4.0f;

}  // namespace

void Cloud::Start() { cloudSpeed = GameRandom::RangeInclusive(10, 39); }

void Cloud::Update() {
    engine::Transform* transform = GetTransform();
    engine::Vector3 at = transform->Position();
    // Per frame, not per second: the speed boost does not hurry the sky.
    at.x += static_cast<float>(cloudSpeed) * DRIFT_PER_SPEED;
    if (at.x > RIGHT_EDGE_X) {
        at = {static_cast<float>(GameRandom::RangeInclusive(-10, -3)), GameRandom::Range(2.5f, 5.0f), 0.0f};
        cloudSpeed = GameRandom::RangeInclusive(5, 29);
    }
    transform->SetPosition(at);
}

}  // namespace game
