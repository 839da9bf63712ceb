/*
 * Advances experience, boosts and the offers that come up over time. AddXp adds to the groups,
 * compares them with the level's requirement, sets the level-up button and progress bar, and then
 * refreshes the upgrade buttons of the open lines and the port. BoostTimers and BirdTimer subtract
 * frame times and so expect one call per frame. The two routines wake at intervals and show an
 * offer unless its boost is running; BoostTimers hides the offers again once the boost runs.
 */
#include "game/controller/Controller.h"

#include "game/ads/AdManager.h"

#include "game/controller/GameRandom.h"
#include "game/controller/ViewEdits.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

constexpr int PROGRESS_WIDTH = 333;
constexpr float BIRD_PERIOD = 100.0f;
constexpr float BIRD_SCALE = 228.0f;
constexpr double DOUBLE_OFFER_SECONDS = 60.0;
constexpr double SPEED_OFFER_SECONDS = 100.0;

// Minutes and seconds left, as "04:59".
std::string TimerText(float seconds) {
    // The last step of a countdown can end below zero; the label then reads "00:00".
    const float left = std::max(seconds, 0.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(std::floor(left / 60.0f)),
                  static_cast<int>(std::floor(std::fmod(left, 60.0f))));
    return text;
}

// An advertisement on screen keeps the game paused whatever the boosts ask for.
void SetGameTimeScale(float scale) {
    const AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsShowing()) {
        engine::Time::SetTimeScale(scale);
    }
}

}  // namespace

int Controller::ReadXpGroup(int index) const {
    // Levels in the thousands put the compared group past the top one, where nothing is stored.
    return index >= 0 && index < GroupArray::GROUP_COUNT ? xp[index] : 0;
}

void Controller::AddXp(std::int64_t count) {
    const auto readCurrent = [this] {
        // Counts in units of group levelBase and takes in the next group when the requirement
        // reaches 1000. With 250 in the group, 3 in the next and a requirement of 3500, curXp is
        // 3250.
        curXp = ReadXpGroup(levelBase) + (xpMax.value >= 1000 ? ReadXpGroup(levelBase + 1) * 1000 : 0);
    };
    readCurrent();
    // Experience that arrives when the requirement is already met is not added.
    if (curXp < xpMax.value) {
        AddXpFunc(count, 0);
        readCurrent();
        ViewEdits::SetSprite(views.levelUpBtn, sprites.classicButton[0]);
        ViewEdits::Show(views.levelUpArrow, false);
        if (views.levelUpButton != nullptr) {
            views.levelUpButton->SetInteractable(false);
        }
        ViewEdits::SetActiveFlag(views.levelUpAnimation, false);
        if (views.progressBarImg != nullptr) {
            const std::int64_t required = std::max(1, xpMax.value);
            const engine::Vector3 at = views.progressBarImg->LocalPosition();
            // The bar slides in from the left, from -333 when empty to 0 when full: 500 of 1000
            // gives 166 - 333 = -167.
            const auto offset = static_cast<std::int64_t>(curXp) * PROGRESS_WIDTH / required - PROGRESS_WIDTH;
            views.progressBarImg->SetLocalPosition({static_cast<float>(offset), at.y, at.z});
        }
    }
    // Not an else: the gain just added may have met the requirement, and then this block overrides
    // the look set above in the same call.
    if (curXp >= xpMax.value) {
        ViewEdits::SetSprite(views.levelUpBtn, sprites.classicButton[1]);
        ViewEdits::SetActiveFlag(views.levelUpAnimation, true);
        ViewEdits::Show(views.levelUpArrow, true);
        if (views.levelUpButton != nullptr) {
            views.levelUpButton->SetInteractable(true);
        }
        if (views.progressBarImg != nullptr) {
            views.progressBarImg->SetLocalPosition(engine::Vector3::Zero());
        }
    }
    engine::Log::Info("Ind" + std::to_string(levelBase + 1) + " " + std::to_string(ReadXpGroup(levelBase + 1) * 1000) +
                      " Ind" + std::to_string(levelBase) + " " + std::to_string(ReadXpGroup(levelBase)));
    engine::Log::Info("curXp:" + std::to_string(curXp) + ", " + std::to_string(levelBase) +
                      " | MaxXP:" + std::to_string(xpMax.value) + ", " + std::to_string(xpMax.spot));
    // Done even when no experience was added, because AddMoney comes through here and a new
    // balance changes what can be paid for.
    for (int line = 0; line < linesUnlocked; ++line) {
        LinesCheckUpgrade(line);
    }
    PortCheckUpgrade();
}

void Controller::BoostTimers() {
    const float dt = engine::Time::DeltaTime();
    if (doubleBoostTimer > 0.0f) {
        ViewEdits::Show(views.doubleBoostPanel, true);
        ViewEdits::Show(views.leftTimer, true);
        ViewEdits::Show(views.doubleBoostOffer, false);
        // The label counts real seconds: a speed boost does not shorten it, an advertisement's pause stops it.
        if (engine::Time::TimeScale() > 0.0f) {
            doubleBoostTimer -= engine::Time::UnscaledDeltaTime();
        }
        ViewEdits::SetText(views.leftTimerText, TimerText(doubleBoostTimer));
        // AddMoney passes this factor on, so income doubles for as long as the timer runs.
        moneyBoost = 2;
    } else {
        moneyBoost = 1;
        ViewEdits::Show(views.leftTimer, false);
        ViewEdits::Show(views.doubleBoostPanel, false);
    }
    if (boomTimer > 0.0f) {
        ViewEdits::Show(views.boomBtn, false);
        ViewEdits::Show(views.twoxBtn, false);
        ViewEdits::Show(views.fourxBtn, false);
        ViewEdits::Show(views.rightTimer, true);
        // Frame time grows with the game's speed, so dividing by the boost counts real seconds: at
        // a boost of 4, a frame of 0.02 s arrives as 0.08 and takes 0.02 off the timer.
        boomTimer -= dt / timeScaleBoost;
        ViewEdits::SetText(views.rightTimerText, TimerText(boomTimer));
        // Requested anew on each call, so the boosted speed returns by itself after an
        // advertisement has held it back.
        SetGameTimeScale(timeScaleBoost);
    } else {
        SetGameTimeScale(1.0f);
        ViewEdits::Show(views.rightTimer, false);
    }
}

void Controller::BirdTimer() {
    birdTimer -= engine::Time::DeltaTime();
    if (birdTimer >= 0.0f) {
        return;
    }
    // Restarted before the check below, so a scene without the prefab or canvas is asked again
    // only after a full period.
    birdTimer = BIRD_PERIOD;
    if (prefabs.bird == nullptr || views.birdCanvas == nullptr) {
        return;
    }
    engine::GameObject* bird = engine::Object::Instantiate(*prefabs.bird, views.birdCanvas);
    bird->GetTransform()->SetPosition({-2.5f, 3.0f, 0.0f});
    bird->GetTransform()->SetLocalScale({BIRD_SCALE, BIRD_SCALE, BIRD_SCALE});
    bird->SetSiblingIndex(0);
}

engine::Routine Controller::DoubleBoostEnum() {
    while (true) {
        co_await engine::WaitForSeconds(DOUBLE_OFFER_SECONDS);
        // The wait starts over either way; an offer skipped during a boost comes up at a later
        // wake, not at the moment the boost ends.
        if (!(doubleBoostTimer > 0.0f)) {
            ViewEdits::Show(views.doubleBoostOffer, true);
        }
    }
}

engine::Routine Controller::BoomBoostEnum() {
    while (true) {
        co_await engine::WaitForSeconds(SPEED_OFFER_SECONDS);
        if (!(boomTimer > 0.0f)) {
            engine::GameObject* offers[] = {views.boomBtn, views.twoxBtn, views.fourxBtn};
            // Both bounds are included, matching the three entries of offers. An offer shown
            // earlier is not hidden here, so more than one can be up until a speed boost starts.
            ViewEdits::Show(offers[GameRandom::RangeInclusive(0, 2)], true);
        }
    }
}

}  // namespace game
