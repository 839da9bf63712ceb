/*
 * Advances parts of the running scene: plane spawning, passenger queues, boarding at the gate,
 * queue counters and the sky. LinePlanes adds planes to a line's list and RemovePlane takes them
 * off, which makes room for the next spawn. Boarding goes through two flags of the line's state:
 * WaitAtGate raises planeAtGate and collects figureBoarded, which BoardPlane sets, and LeaveGate
 * lowers planeAtGate again.
 */
#include "game/controller/Controller.h"

#include "game/actors/Plane.h"
#include "game/controller/ViewEdits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr float PLANE_SPAWN_SECONDS = 2.5f;
constexpr float DAY_LENGTH = 6.4f;

}  // namespace

void Controller::ShowTutorialPointer() {
    if (tutorial && tutStep >= 0 && tutStep < static_cast<int>(views.tutorPoints.size())) {
        ViewEdits::Show(views.tutorPoints[tutStep], true);
    }
}

void Controller::UpgradeButtonLooks() {
    for (int line = 0; line < linesUnlocked; ++line) {
        const LineView& view = lineViews[line];
        const bool affordable = !IsMoreThenMoney(_lines[line].upgradeCost);
        ViewEdits::SetSprite(view.lineUpgradeBtn, sprites.classicButton[affordable ? 1 : 0]);
        ViewEdits::SetActiveFlag(view.upgradeBtnAnimation, affordable);
        if (affordable) {
            // The arrow is only switched on here; when the money falls short, just its animator
            // flag changes.
            ViewEdits::Show(view.arrowUpgrade, true);
        }
        ViewEdits::SetActiveFlag(view.arrowUpgradeAnimation, affordable);
    }
}

void Controller::LinePlanes(int line) {
    LineState& state = _lines[line];
    // The timer runs at twice the game's time, so 2.5 is reached after 1.25 seconds. It keeps
    // growing while the line is full, so a plane that leaves late can be replaced on the next
    // call.
    state.planeTimer += 2.0f * engine::Time::DeltaTime();
    auto& planes = state.planes;
    if (state.planeTimer <= PLANE_SPAWN_SECONDS || static_cast<int>(planes.size()) >= state.planesCount) {
        return;
    }
    const engine::GameObject* planeTemplate = prefabs.planes[line];
    const LineView& view = lineViews[line];
    if (planeTemplate == nullptr || views.content == nullptr || view.planeStartPoint == nullptr) {
        return;
    }
    engine::GameObject* created = engine::Object::Instantiate(*planeTemplate, views.content);
    created->GetTransform()->SetPosition(view.planeStartPoint->Position());
    if (prefabs.planeSmoke != nullptr) {
        engine::Object::Instantiate(*prefabs.planeSmoke, created->GetTransform());
    }
    Plane* plane = created->GetComponent<Plane>();
    plane->line = line;
    planes.push_back(plane);
    state.planeTimer = 0.0f;
}

int Controller::ShortestQueue() const {
    int shortest = 0;
    for (int open = 1; open < linesUnlocked; ++open) {
        // The strict comparison gives ties to the lowest line; with one line open the answer is 0.
        if (_lines[open].queue.size() < _lines[shortest].queue.size()) {
            shortest = open;
        }
    }
    return shortest;
}

void Controller::JoinQueue(int line, Passenger& figure) { _lines[line].queue.Join(figure); }

void Controller::BoardPlane(int line, Passenger& figure) {
    LineState& state = _lines[line];
    state.figureBoarded = true;
    state.queue.Leave(figure);
    --_figuresOffBus;
}

bool Controller::WaitAtGate(int line) {
    LineState& state = _lines[line];
    state.planeAtGate = true;
    // Reading the flag also clears it, so a boarding is reported to one call only, and several
    // boardings between two calls count as one.
    const bool boarded = state.figureBoarded;
    state.figureBoarded = false;
    return boarded;
}

void Controller::LeaveGate(int line) { _lines[line].planeAtGate = false; }

// Matches by address and drops only the list entry; the plane object is not destroyed here.
void Controller::RemovePlane(int line, const Plane& plane) { std::erase(_lines[line].planes, &plane); }

void Controller::Lines() {
    for (int line = 0; line < linesUnlocked; ++line) {
        const int queued = engine::Mathf::Clamp(static_cast<int>(_lines[line].queue.size()), 0, QUEUE_PLACES);
        ViewEdits::SetText(lineViews[line].linePeopleCounter,
                           std::to_string(queued) + "/" + std::to_string(QUEUE_PLACES));
    }
}

void Controller::Weather() {
    time += timeSpeed * engine::Time::DeltaTime();
    // The angle restarts just past a full turn (about 6.283), so the sun's jump back to the start
    // is small.
    if (time >= DAY_LENGTH) {
        time = 0.0f;
    }
    const float height = std::sin(time);
    if (views.sun != nullptr) {
        views.sun->SetPosition({std::cos(time) * 2.1f, height * 2.0f + 2.0f, 0.0f});
    }
    if (views.sky != nullptr) {
        // The floor of 0.2 keeps the night sky from turning black: red stays there while height is
        // below 0.3 and peaks near 0.67 at height 1.
        const float red = engine::Mathf::Clamp(height * 0.6666667f, 0.2f, 1.0f);
        const float green = engine::Mathf::Clamp(height * 0.88235295f, 0.2f, 1.0f);
        views.sky->SetColor({red, green, green, 1.0f});
    }
    const float starAlpha = engine::Mathf::Clamp(1.0f - height * 0.88235295f, 0.0f, 1.0f);
    for (engine::SpriteRenderer* star : views.stars) {
        star->SetColor(engine::Color::White().WithAlpha(starAlpha));
    }
}

void Controller::AddPassCount(int count) {
    passCount += count;
    ViewEdits::SetText(views.passCountText, std::to_string(passCount));
}

}  // namespace game
