/*
 * Each frame turns the object towards target, steps it there in world space, puts back the local
 * depth saved in Start, and only then decides whether to pick a new target or destroy the object.
 * The turn eases in while the step is straight, so heading and path can differ for a while. A
 * touch ends the flight early through the Controller found in Start.
 */
#include "game/actors/Bird.h"

#include "game/controller/Controller.h"
#include "game/controller/GameRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game {

namespace {

constexpr float SPEED = 1.0f;
constexpr float WAYPOINT_REACHED = 1.0f;
constexpr float WAYPOINT_RANGE = 4.0f;

float NextCoordinate(float from) {
    // From 2.5 a roll of +3 gives 5.5, clamped to 4; that lies past EXIT_X, which is how a flight
    // can end.
    return engine::Mathf::Clamp(from + GameRandom::Range(-WAYPOINT_RANGE, WAYPOINT_RANGE), -WAYPOINT_RANGE, WAYPOINT_RANGE);
}

}  // namespace

void Bird::Start() {
    localZ = GetTransform()->LocalPosition().z;
    main = Controller::OfMainCamera();
}

void Bird::Update() {
    engine::Transform* transform = GetTransform();
    const float dt = engine::Time::DeltaTime();
    engine::Vector3 at = transform->Position();
    const engine::Vector3 toTarget{target.x - at.x, target.y - at.y, 0.0f};
    // A target straight above gives 90 - 90 = 0, so the unrotated sprite counts as facing up.
    targetAngle = std::atan2(toTarget.y, toTarget.x) * engine::Mathf::Rad2Deg - 90.0f;
    transform->SetRotation(engine::Quaternion::Slerp(transform->Rotation(), engine::Quaternion::Euler(0.0f, 0.0f, targetAngle),
                                                     turnSpeed * dt));
    const float distance = std::hypot(toTarget.x, toTarget.y);
    const float step = SPEED * dt;
    // Landing exactly on the target avoids overshoot, and keeps a zero distance out of the
    // division below.
    if (distance <= step) {
        at = {target.x, target.y, at.z};
    } else {
        at = {at.x + toTarget.x / distance * step, at.y + toTarget.y / distance * step, at.z};
    }
    transform->SetPosition(at);
    const engine::Vector3 local = transform->LocalPosition();
    transform->SetLocalPosition({local.x, local.y, localZ});
    if (std::hypot(target.x - at.x, target.y - at.y) < WAYPOINT_REACHED) {
        target = {NextCoordinate(at.x), NextCoordinate(at.y), 0.0f};
    }
    if (at.x < -EXIT_X || at.x > EXIT_X) {
        engine::Object::Destroy(GetGameObject());
    }
}

void Bird::OnPointerDown(const engine::PointerEventData& /*data*/) {
    if (main != nullptr) {
        main->BirdWindow();
    }
    engine::Object::Destroy(GetGameObject());
}

}  // namespace game
