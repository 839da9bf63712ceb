/*
 * Drives the game through the engine's hooks: Awake publishes the instance and runs the conversion
 * and repair that precede loading, Start builds the views, loads the state and initialises the
 * open lines, and Update runs one step per frame. Loops over open lines index both _lines and
 * lineViews, so linesUnlocked must not exceed the size of either. Pausing and quitting save, and
 * _savedAt is the stamp from which time away is measured.
 */
#include "game/controller/Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

namespace {

engine::WeakRef<Controller>& InstanceRef() {
    static engine::WeakRef<Controller> instance;
    return instance;
}

}  // namespace

Controller* Controller::Instance() { return InstanceRef().Get(); }

Controller* Controller::OfMainCamera() {
    engine::GameObject* camera = engine::SceneManager::FindWithTag(engine::Camera::MainCameraTag);
    return camera != nullptr ? camera->GetComponent<Controller>() : nullptr;
}

// The order of calls fixes each line's index.
void Controller::AddLine(LineState line) { _lines.push_back(std::move(line)); }

void Controller::Awake() {
    InstanceRef() = this;
    ConvertLegacyBalance();
    RepairStoredLevel();
}

void Controller::Start() {
    BuildLineViews();
    StartRoutine(DoubleBoostEnum());
    StartRoutine(BoomBoostEnum());
    LoadState();
    LocateList();
    if (views.levelText != nullptr) {
        views.levelText->SetText("Level " + std::to_string(level));
    }
    // The clamp bounds the speed per frame: a portSpeed of 1 gives 0.009, and 115 or more gives
    // 1.035.
    maxBusSpeed = engine::Mathf::Clamp(portSpeed, 1.0f, 115.0f) * 0.009f;
    busSpeed = maxBusSpeed;
    busTotal = BUS_TOTAL;
    // A zero amount leaves the balance as it is and only repaints the money labels with the loaded
    // value.
    AddMoney(0, 0);
    AddXp(0);
    for (int line = 0; line < linesUnlocked; ++line) {
        LinesInit(line);
    }
    for (int line = 0; line < linesUnlocked; ++line) {
        if (_lines[line].level >= MAX_LINE_LEVEL) {
            GiveMaxLevelLook(line);
        }
    }
    // A line offered before the last quit is still on offer.
    CheckUnlock();
    StartRoutine(GetRemoteSpeedMult());
    ReportFirstLevelStart();
    ScheduleAutosave();
    if (_savedAt) {
        BeginAwayCredit(*_savedAt);
    }
}

void Controller::Update() {
    // Runs first, so that everything later in the frame reads this frame's positions.
    LocateList();
    BoostTimers();
    ShowTutorialPointer();
    BirdTimer();
    for (int bus = 0; bus < BUS_TOTAL; ++bus) {
        BusCycle(bus);
    }
    UpgradeButtonLooks();
    for (int line = 0; line < linesUnlocked; ++line) {
        LinePlanes(line);
    }
    Lines();
    Weather();
    Autosave();
}

// Finding a world position in the list walks up through every layer of the scrolling list, so
// it is done here once a frame rather than by each figure and plane.
void Controller::LocateList() {
    if (views.content != nullptr) {
        _contentToWorld = views.content->LocalToWorldMatrix();
        _worldToContent = _contentToWorld.Inverse();
    }
    // One slot per line view; those of closed lines are not filled in.
    _queueHeads.resize(lineViews.size());
    for (int line = 0; line < linesUnlocked; ++line) {
        _queueHeads[line] = lineViews[line].linesPos->Position();
    }
}

void Controller::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        SaveGame();
    } else if (_savedAt) {
        // The pause saved first, so this normally measures from the moment the game left the
        // foreground.
        BeginAwayCredit(*_savedAt);
    }
}

void Controller::OnApplicationQuit() { SaveGame(); }

}  // namespace game
