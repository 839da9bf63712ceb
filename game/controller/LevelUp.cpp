/*
 * Offers, pays and applies a level-up. LevelUp checks the requirement and sends the collection
 * through an advertisement gate; the callback then pays the bonus, moves to the next level,
 * restarts experience and saves. EnterLevel has to come before RestartExperience, which derives
 * the new requirement from level.
 */
#include "game/controller/Controller.h"

#include "game/controller/ViewEdits.h"
#include "game/money/MoneyText.h"

#include "sdk/public/TarvixEvent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {

constexpr int TUTORIAL_LAST_STEP = 3;
constexpr std::int32_t FOURFOLD = 4;

}  // namespace

void Controller::LevelUpWindow() {
    const MoneyAmount bonus = LevelUpBonus();
    ViewEdits::SetText(views.levelUpWindow.plainText, "$" + MoneyText::MoneyToString(bonus));
    ViewEdits::SetText(views.levelUpWindow.fourfoldText, "x4 $" + MoneyText::MoneyToString(GetMultipliedMoney(bonus, FOURFOLD)));
    ViewEdits::Show(views.levelUpWindow.window, true);
}

void Controller::LevelUp(int count) {
    // Only a reached requirement is collected, whatever still holds the window's buttons.
    if (curXp < xpMax.value) {
        return;
    }
    if (count == 0) {
        RunBehindInterstitial([this] { Callback_LevelUp(0); });
    } else {
        RunBehindRewarded([this, count] { Callback_LevelUp(count); });
    }
}

void Controller::Callback_LevelUp(int count) {
    Tarvix::TarvixEvent::OnLevelCompleted(level, 0);
    Tarvix::TarvixEvent::OnLevelStarted(level + 1, 0);
    // Taken before the level changes, while level and levelBase still match: going from 4 to 5
    // pays the bonus of level 4.
    MoneyAmount bonus = LevelUpBonus();
    EnterLevel(level + 1);
    // Only zero or non-zero matters: a count of 2 also pays fourfold.
    if (count != 0) {
        bonus = GetMultipliedMoney(bonus, FOURFOLD);
    }
    AddMoney(bonus);
    RestartExperience();
    SaveGame();
}

void Controller::LevelUpWindowClose() { ViewEdits::Show(views.levelUpWindow.window, false); }

void Controller::AddLevelTest(int newLevel) {
    level = newLevel;
    EnterLevel(level + 1);
    RestartExperience();
}

void Controller::EnterLevel(int newLevel) {
    // Reaching a new level on the last tutorial step ends the tutorial.
    if (tutorial && tutStep == TUTORIAL_LAST_STEP) {
        RemoveTutorPointer(TUTORIAL_LAST_STEP);
        tutorial = false;
    }
    level = newLevel;
    ViewEdits::SetText(views.levelText, "Level " + std::to_string(level));
}

// The bonus just paid counted experience; the new level starts from none.
void Controller::RestartExperience() {
    xp = GroupArray{};
    // Also refreshes levelBase, so later bonuses follow the new level.
    xpMax = xpRequired();
    AddXp(0);
    CheckUnlock();
}

}  // namespace game
