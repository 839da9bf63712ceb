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
        const bool affordable = !IsMoreThenMoney(lineUpgradeCost[line]);
        ViewEdits::SetSprite(view.lineUpgradeBtn, sprites.classicButton[affordable ? 1 : 0]);
        ViewEdits::SetActiveFlag(view.upgradeBtnAnimation, affordable);
        if (affordable) {
            ViewEdits::Show(view.arrowUpgrade, true);
        }
        ViewEdits::SetActiveFlag(view.arrowUpgradeAnimation, affordable);
    }
}

void Controller::LinePlanes(int line) {
    linePlaneTimer[line] += 2.0f * engine::Time::DeltaTime();
    auto& planes = linesPlanes[line];
    if (linePlaneTimer[line] <= PLANE_SPAWN_SECONDS || static_cast<int>(planes.size()) >= linePlanesCount[line]) {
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
    linePlaneTimer[line] = 0.0f;
}

void Controller::Lines() {
    for (int line = 0; line < linesUnlocked; ++line) {
        const int queued = engine::Mathf::Clamp(static_cast<int>(lines[line].size()), 0, QUEUE_PLACES);
        ViewEdits::SetText(lineViews[line].linePeopleCounter,
                           std::to_string(queued) + "/" + std::to_string(QUEUE_PLACES));
    }
}

void Controller::Weather() {
    time += timeSpeed * engine::Time::DeltaTime();
    if (time >= DAY_LENGTH) {
        time = 0.0f;
    }
    const float height = std::sin(time);
    if (views.sun != nullptr) {
        views.sun->SetPosition({std::cos(time) * 2.1f, height * 2.0f + 2.0f, 0.0f});
    }
    if (views.sky != nullptr) {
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
