/*
 * Flies one plane through its life, one step per frame. Start finds the controller, sets the speed
 * and adds a shadow and a smoke trail. Update then looks the plane up in its line, decides whether
 * the plane ahead leaves it room, and picks one stage from position, rotation and load: landing,
 * turning, taxiing, boarding or departing. The stages share the transform, speed and load, and the
 * order in which Update tests them matters. Depart ends the plane by taking it off the line,
 * paying the fare and destroying the object.
 */
#include "game/actors/Plane.h"

#include "game/actors/DestroyAfter.h"
#include "game/actors/Passenger.h"
#include "game/controller/Controller.h"
#include "game/economy/Economy.h"
#include "game/money/MoneyText.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

constexpr engine::Vector3 ARRIVAL_SCALE{310.0f, 310.0f, 316.0f};
constexpr float LANDED_SCALE = 216.0f;
constexpr float MAX_SCALE = 300.0f;
constexpr float SHADOW_LANDED_Y = 0.05f;
// Above this the plane has scrolled under the sky band, so it is not drawn.
constexpr float SKY_BAND_Y = 1.4f;
constexpr float FARE_LABEL_X = 920.0f;

void Show(engine::SpriteRenderer* look, bool shown) {
    if (look != nullptr) {
        look->SetEnabled(shown);
    }
}

}  // namespace

float Plane::SpeedMult() const {
    // Level 15 gives 0.5 and so a factor of 1.0. The cast keeps the division from dropping the
    // fraction.
    const float grown = main != nullptr ? static_cast<float>(main->Line(line).level) / 30.0f : 0.0f;
    return engine::Mathf::Lerp(0.5f, 1.5f, grown);
}

void Plane::Start() {
    GetTransform()->SetLocalScale(ARRIVAL_SCALE);
    _look = GetGameObject()->GetComponent<engine::SpriteRenderer>();
    main = Controller::OfMainCamera();
    speed = (main != nullptr ? main->planeSpeedMult : 1.0f) * 100.0f;
    // Without a controller there is no target, shadow or trail, and Update returns before it would
    // use any of them.
    if (main == nullptr) {
        return;
    }
    target = main->lineViews[line].rotPos;
    CreateShadow();
    StartRoutine(SmokeTrail());
}

void Plane::CreateShadow() {
    engine::GameObject* copy = engine::Object::Instantiate(*GetGameObject(), GetTransform());
    // The copy carries a Plane of its own. It is removed at once, since its Start would otherwise
    // make a shadow of the shadow.
    engine::Object::DestroyImmediate(copy->GetComponent<Plane>());
    // Removal is immediate, so child 0 is a different child on the second pass. The count check
    // covers a plane with fewer than two children.
    for (int removed = 0; removed < 2 && copy->ChildCount() > 0; ++removed) {
        engine::Object::DestroyImmediate(copy->GetChild(0));
    }
    engine::Transform* placed = copy->GetTransform();
    placed->SetLocalRotation(engine::Quaternion::Identity());
    // As a child of the plane, the shadow follows its scale and turn; its own stay neutral so that
    // neither is applied twice.
    placed->SetLocalScale(engine::Vector3::One());
    placed->SetLocalPosition({0.0f, 0.2f, 2.0f});
    _shadowLook = copy->GetComponent<engine::SpriteRenderer>();
    if (_shadowLook != nullptr) {
        _shadowLook->SetColor(engine::Color::Black().WithAlpha(0.2f));
        // Sorting below the plane puts the shadow beneath it.
        _shadowLook->SetSortingOrder(_shadowLook->SortingOrder() - 1);
    }
    shadow = copy;
}

engine::Routine Plane::SmokeTrail() {
    co_await engine::WaitForSeconds(main->Line(line).speed >= 3.0f ? 0.14 : 0.35);
    const engine::GameObject* trailTemplate = engine::Resources::Load(ViewNames::SMOKE_TRAIL);
    if (trailTemplate == nullptr) {
        co_return;
    }
    engine::GameObject* trail = engine::Object::Instantiate(*trailTemplate, GetTransform());
    trail->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    if (trail->ChildCount() > 0) {
        // The first puff stays where it was left while the plane flies on.
        engine::GameObject* puff = trail->GetChild(0);
        // Moving the puff to the plane's parent detaches it from the plane's motion. It then needs
        // its own timer, because destroying the trail no longer removes it.
        puff->SetParent(GetTransform()->Parent(), true);
        puff->AddComponent<DestroyAfter>(2.0f);
    }
    trail->AddComponent<DestroyAfter>(3.0f);
}

// Reads nextPlaneIndex, so Update has to set it first. A plane at x 252 behind one at x 380 in the
// same row has a gap of 128 and moves; it holds once the gap is 100 or less. From the gate on, a
// straight plane ignores the gap, so a close neighbour can't keep it from boarding or leaving.
bool Plane::MovesThisFrame() const {
    const auto& planes = main->Line(line).planes;
    const Plane* followed = planes[nextPlaneIndex];
    if (followed == this) {
        return true;
    }
    const engine::Vector3 local = GetTransform()->LocalPosition();
    const float gap = engine::Vector3::Distance(local, followed->GetTransform()->LocalPosition());
    const bool straight = GetTransform()->LocalRotation().z == 0.0f;
    return gap > static_cast<float>(stopDistance) || (local.x >= GATE_X && straight);
}

void Plane::Update() {
    if (main == nullptr) {
        return;
    }
    const auto& planes = main->Line(line).planes;
    // The index is looked up each frame because it shifts when a plane ahead is removed. A plane
    // that is not in its line's list does nothing.
    const auto found = std::find(planes.begin(), planes.end(), this);
    if (found == planes.end()) {
        return;
    }
    const int index = static_cast<int>(found - planes.begin());
    // The lead plane follows itself: keeping its distance from the last plane, which comes in behind
    // it, would stop both for good once that one closed up.
    nextPlaneIndex = std::max(index - 1, 0);
    engine::Transform* transform = GetTransform();
    // A turning step can carry the rotation past zero. Snapping it back to exactly none ends the
    // turn and lets the straightness test in MovesThisFrame succeed.
    if (transform->LocalRotation().z < 0.0f) {
        transform->SetLocalRotation(engine::Quaternion::Identity());
    }
    if (MovesThisFrame()) {
        const float dt = engine::Time::DeltaTime();
        const float x = transform->LocalPosition().x;
        if (x <= LANDED_X) {
            isLand = false;
        }
        // Landing is tested first: an approaching plane is also to the right of x 252, and by
        // position alone could pass for one at the gate or departed. Turning comes before the
        // remaining tests for a similar reason, as they assume a straight plane.
        if (isLand && x > LANDED_X) {
            Land(dt);
        } else if (transform->LocalRotation().z > 0.0f) {
            const float degrees = speed * main->Line(line).speed * SpeedMult() * dt;
            transform->RotateAround(target->Position(), engine::Vector3::Forward(), -degrees);
        } else if (x >= DEPARTED_X) {
            Depart();
            // The object has been handed over for destruction, so nothing more is done with it in
            // this frame.
            return;
        } else if (x < GATE_X || load == SEATS) {
            Taxi(dt);
        } else {
            WaitAtGate();
        }
    }
    ShowWhenBelowSky();
}

void Plane::MoveShadowY(float delta, float min) {
    if (shadow != nullptr) {
        engine::Transform* placed = shadow->GetTransform();
        engine::Vector3 at = placed->LocalPosition();
        // The minimum only stops further lowering; a rising shadow ignores it. The last step down
        // may end slightly below it, which Land corrects when it sets the final position.
        if (delta > 0.0f || at.y > min) {
            at.y += delta;
            placed->SetLocalPosition(at);
        }
    }
}

void Plane::Land(float dt) {
    engine::Transform* transform = GetTransform();
    const float factor = SpeedMult();
    const engine::Vector3 local = transform->LocalPosition();
    transform->SetLocalPosition(engine::Vector3::MoveTowards(
        local, {LANDED_X, local.y, local.z}, speed * main->Line(line).speed * startSpeed * factor * dt));
    engine::Vector3 scale = transform->LocalScale();
    // Shrinking runs on its own clock beside the movement. From 310 to 216 at a factor of 1 takes
    // 94 / 220, about 0.43 seconds.
    if (scale.x > LANDED_SCALE) {
        const float shrink = 220.0f * factor * dt;
        scale.x -= shrink;
        scale.y -= shrink;
        transform->SetLocalScale(scale);
        MoveShadowY(-0.3f * dt, SHADOW_LANDED_Y);
    } else {
        startSpeed = 1.0f;
        // The last shrink step may overshoot, so the landed size is set exactly, and z, untouched
        // until now, drops to 1.
        transform->SetLocalScale({LANDED_SCALE, LANDED_SCALE, 1.0f});
        if (shadow != nullptr) {
            shadow->GetTransform()->SetLocalPosition({0.0f, SHADOW_LANDED_Y, 1.0f});
        }
    }
}

void Plane::Depart() {
    // Leaving the list comes first, so that the line no longer holds this plane when its object is
    // destroyed.
    main->RemovePlane(line, *this);
    const std::int64_t fare = Economy::PlaneFare(main->Line(line).ticketPrice, vip, Controller::MoneyMult());
    main->AddMoney(fare, 0);
    if (main->prefabs.rightMoneyText != nullptr && main->views.content != nullptr) {
        engine::GameObject* label = engine::Object::Instantiate(*main->prefabs.rightMoneyText, main->views.content);
        label->GetTransform()->SetLocalPosition({FARE_LABEL_X, GetTransform()->LocalPosition().y, -2.0f});
        if (label->ChildCount() > 0) {
            if (auto* text = label->GetChild(0)->GetComponent<engine::Text>()) {
                text->SetText("+" + MoneyText::DisplayMoney(fare, 0.0f));
            }
        }
    }
    engine::Object::Destroy(GetGameObject());
}

void Plane::Taxi(float dt) {
    engine::Transform* transform = GetTransform();
    main->LeaveGate(line);
    const engine::Vector3 local = transform->LocalPosition();
    // Only a full plane past x 400 takes off. Growing from 216 to the limit of 300 at 90 per
    // second takes about 0.93 seconds.
    if (local.x > TAKE_OFF_X && load == SEATS) {
        engine::Vector3 scale = transform->LocalScale();
        scale.x = engine::Mathf::Clamp(scale.x + 90.0f * dt, 0.0f, MAX_SCALE);
        scale.y = engine::Mathf::Clamp(scale.y + 90.0f * dt, 0.0f, MAX_SCALE);
        transform->SetLocalScale(scale);
        speed += SpeedMult() * 1.4f;
        MoveShadowY(0.1f * dt, 0.0f);
    }
    // The goal lies beyond x 1400, so the plane crosses the departure mark instead of stopping
    // short of it.
    transform->SetLocalPosition(
        engine::Vector3::MoveTowards(local, {AWAY_X, local.y, local.z}, speed * main->Line(line).speed * dt));
}

void Plane::WaitAtGate() {
    engine::Transform* transform = GetTransform();
    const engine::Vector3 local = transform->LocalPosition();
    // A taxi step can run past x 380, so the plane is set back exactly onto the gate.
    transform->SetLocalPosition({GATE_X, local.y, local.z});
    if (!main->WaitAtGate(line)) {
        return;
    }
    // Once this reaches SEATS, Update picks Taxi instead of this method from the next frame on.
    ++load;
    // The boarded figure has left the queue; the one now at its head is the one counted.
    const PassengerQueue& queue = main->Line(line).queue;
    if (!queue.empty() && queue.front()->vip) {
        ++vip;
    }
}

void Plane::ShowWhenBelowSky() {
    // Runs for a waiting plane too, since scrolling the content changes the world height while the
    // local position stays the same.
    const float worldY = main->ContentToWorld().MultiplyPoint(GetTransform()->LocalPosition()).y;
    const bool shown = !(worldY > SKY_BAND_Y);
    Show(_look, shown);
    Show(_shadowLook, shown);
}

}  // namespace game
