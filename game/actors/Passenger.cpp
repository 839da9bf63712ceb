/*
 * Update splits on isTerminal. Outside, the figure walks in world space and Forecourt brings it to
 * the door, where EnterTerminal has CreateInHall make a new figure and destroys the old one.
 * Inside, Terminal runs after each step and moves the figure through its stages: join the shortest
 * queue, wait near it, take a place in line, then Board while a plane is at the gate. These
 * routines steer by writing target, which the next frame's walk follows.
 */
#include "game/actors/Passenger.h"

#include "game/actors/PassengerQueue.h"
#include "game/controller/Controller.h"
#include "game/controller/GameRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {

namespace {

constexpr float KERB_Y = 1.65f;
constexpr float TERMINAL_DOOR_X = -1.0f;
constexpr float TERMINAL_WALK_X = -2.3f;
constexpr float TERMINAL_WALK_Z = -5.0f;
constexpr float HALL_Z = -1.8f;
// Above this the hall is under the sky band, so figures there are not drawn.
constexpr float HALL_TOP_Y = 1.5f;
constexpr float QUEUE_SPACING = 0.1f;
// A figure that walked onto the queue head reads its position back through the content's scale,
// a hair off the head's own.
constexpr float AT_HEAD_TOLERANCE = 1e-4f;

}  // namespace

Passenger::~Passenger() {
    if (_queuePlace.queue != nullptr) {
        _queuePlace.queue->Leave(*this);
    }
}

void Passenger::Start() {
    main = Controller::OfMainCamera();
    _look = GetGameObject()->GetComponent<engine::SpriteRenderer>();
    if (_look != nullptr && !passSprite.empty()) {
        _look->SetSprite(passSprite[GameRandom::RangeInclusive(0, static_cast<int>(passSprite.size()) - 1)]);
    }
    if (main == nullptr) {
        return;
    }
    speed = main->portSpeed / 3.0f;
    k = GameRandom::Range(-0.13f, 0.13f) - 2.25f;
    ky = GameRandom::Range(0.0f, 1.75f);
    // A vipChance of 5 passes for rolls 0 to 4, about five in a hundred. A failed roll leaves vip
    // alone, so a flag already set survives.
    if (main->vipChance > std::floor(GameRandom::Value() * 100.0f)) {
        vip = true;
    }
    if (vip && _look != nullptr && vipSp) {
        _look->SetSprite(*vipSp);
    }
}

void Passenger::Update() {
    if (inBus || main == nullptr) {
        return;
    }
    engine::Transform* transform = GetTransform();
    const float step = engine::Time::DeltaTime() * speed * (main->busSpeed + 1.0f);
    if (!isTerminal) {
        engine::Vector3 at = engine::Vector3::MoveTowards(transform->Position(), target, step);
        Forecourt(at);
        return;
    }
    // Figures in the hall live in the scrolling content, at a fixed depth in it.
    const engine::Matrix4& toWorld = main->ContentToWorld();
    // The target is in world space but the figure is stored in content space, so the step is taken
    // in world space and converted back. Terminal then gets the position recomputed with the
    // pinned depth.
    const engine::Vector3 walked =
        engine::Vector3::MoveTowards(toWorld.MultiplyPoint(transform->LocalPosition()), target, step);
    engine::Vector3 local = main->WorldToContent().MultiplyPoint(walked);
    local.z = HALL_Z;
    transform->SetLocalPosition(local);
    Terminal(toWorld.MultiplyPoint(local));
}

void Passenger::Forecourt(engine::Vector3& at) {
    if (at.y > KERB_Y) {
        at.y -= engine::Time::DeltaTime();
    }
    GetTransform()->SetPosition(at);
    if (at.x <= TERMINAL_DOOR_X) {
        EnterTerminal();
        return;
    }
    // Reusing the current y keeps the next walk from undoing the drop to the kerb.
    target = {TERMINAL_WALK_X, at.y, TERMINAL_WALK_Z};
}

Passenger* Passenger::CreateInHall(Controller& main, bool vip) {
    const ControllerViews& views = main.views;
    const engine::GameObject* figureTemplate = main.prefabs.passenger;
    if (figureTemplate == nullptr || views.terminalSpawnPoint == nullptr || views.content == nullptr) {
        return nullptr;
    }
    engine::GameObject* created = engine::Object::Instantiate(*figureTemplate);
    engine::Transform* placed = created->GetTransform();
    placed->SetPosition(views.terminalSpawnPoint->Position() + engine::Vector3{GameRandom::Range(-1.0f, 1.0f), 0.0f, 0.0f});
    auto* figure = created->GetComponent<Passenger>();
    main.AddFigureOffBus();
    figure->vip = figure->vip || vip;
    if (auto* look = created->GetComponent<engine::SpriteRenderer>()) {
        look->SetSortingOrder(1);
    }
    created->SetParent(views.content, true);
    figure->isTerminal = true;
    figure->isLookingForLine = true;
    figure->inBus = false;
    // Its own position as target keeps the figure still until Terminal gives it somewhere to go.
    figure->target = placed->Position();
    return figure;
}

void Passenger::EnterTerminal() {
    // CreateInHall counts the new figure again, so the swap leaves the total of figures off the
    // bus as it was.
    main->RemoveFigureOffBus();
    CreateInHall(*main, vip);
    main->AddPassCount(1);
    if (main->prefabs.leftMoneyText != nullptr && main->views.passCountCanvas != nullptr) {
        engine::Object::Instantiate(*main->prefabs.leftMoneyText, main->views.passCountCanvas);
    }
    engine::Object::Destroy(GetGameObject());
}

void Passenger::Terminal(const engine::Vector3& at) {
    if (_look != nullptr) {
        _look->SetEnabled(!(at.y > HALL_TOP_Y));
    }

    if (isLookingForLine) {
        line = main->ShortestQueue();
        // The length is read before joining, so it leaves this figure out: with three already
        // queued, pos becomes 3.
        pos = static_cast<int>(main->Line(line).queue.size());
        main->JoinQueue(line, *this);
        isLookingForLine = false;
        return;
    }

    const int queued = static_cast<int>(main->Line(line).queue.size());
    const int index = PlaceInQueue();
    // Losing the random height sends the figure down to the head's level; one too far back in a
    // full queue keeps it and is held by the return below.
    if (queued < Controller::QUEUE_PLACES || index <= LAST_PLACE) {
        ky = 0.0f;
    }
    const engine::Vector3& head = main->QueueHead(line);
    if (!inLine) {
        target = {k, head.y + ky, at.z};
        if (at.y > head.y + AT_HEAD_TOLERANCE) {
            return;
        }
    }
    if (main->Line(line).planeAtGate && at.x >= head.x - AT_HEAD_TOLERANCE) {
        Board(at, head);
        return;
    }
    if (queued > Controller::QUEUE_PLACES - 1 && index > LAST_PLACE) {
        return;
    }
    inLine = true;
    // Place 3 stands 0.3 left of the head. pos is updated only after this, so a figure that moves
    // up heads for its new spot one frame later.
    target = {head.x - QUEUE_SPACING * static_cast<float>(pos), head.y, at.z};
    // Set afresh every frame in line, which also drops any speed built up in Board.
    speed = main->Line(line).speed * 2.1f;
    pos = index;
}

void Passenger::Board(const engine::Vector3& at, const engine::Vector3& head) {
    target = {head.x, head.y - 1.0f, at.z};
    // The figure hurries with every step. A paused frame (an advertisement holds the time scale at
    // 0) is no step: hurrying through a pause would overflow the speed and turn the walk into NaN.
    if (engine::Time::DeltaTime() > 0.0f) {
        speed *= main->Line(line).speed * 1.5f;
    }
    // The target lies a full unit below the head, but half a unit down is enough to board.
    if (!(at.y < head.y - 0.5f)) {
        return;
    }
    main->BoardPlane(line, *this);
    main->AddPassCount(-1);
    if (main->prefabs.starParticle != nullptr && main->views.content != nullptr) {
        engine::GameObject* star = engine::Object::Instantiate(*main->prefabs.starParticle, main->views.content);
        star->GetTransform()->SetPosition(at);
    }
    engine::Object::Destroy(GetGameObject());
}

}  // namespace game
