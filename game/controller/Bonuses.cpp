/*
 * Handles the bird reward, the timed boosts and the settings switches. Rewards and boosts come in
 * pairs: a public method hands a lambda to an advertisement helper, and the Callback_ method it
 * calls changes the state and saves the game. The three speed boosts share timeScaleBoost and
 * boomTimer, so the one taken last replaces the factor and time of the one before.
 */
#include "game/controller/Controller.h"

#include "game/controller/ViewEdits.h"
#include "game/money/MoneyText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr std::int32_t FOURFOLD = 4;
constexpr float DOUBLE_MONEY_SECONDS = 301.0f;
constexpr float BOOM_FACTOR = 10.0f;
constexpr float BOOM_SECONDS = 6.0f;
constexpr float TWOFOLD_FACTOR = 2.0f;
constexpr float FOURFOLD_OFFER_FACTOR = 3.0f;
constexpr float SPEED_OFFER_SECONDS = 16.0f;

}  // namespace

void Controller::BirdWindow() {
    const MoneyAmount reward = birdCost();
    ViewEdits::SetText(views.birdWindow.plainText, "+$" + MoneyText::MoneyToString(reward));
    ViewEdits::SetText(views.birdWindow.fourfoldText, "x4  $" + MoneyText::MoneyToString(GetMultipliedMoney(reward, FOURFOLD)));
    ViewEdits::Show(views.birdWindow.window, true);
}

void Controller::CollectBird() {
    // The lambda holds a plain pointer to the controller, which must still exist when the callback
    // runs.
    RunBehindInterstitial([this] { Callback_CollectBird(1); });
}

void Controller::CollectBirdX4() {
    RunBehindRewarded([this] { Callback_CollectBird(FOURFOLD); });
}

void Controller::Callback_CollectBird(int mult) {
    // The reward is worked out again here rather than kept from BirdWindow, so the payout follows
    // birdCost at this moment.
    AddMoney(GetMultipliedMoney(birdCost(), mult));
    SaveGame();
    BirdWindowClose();
}

void Controller::BirdWindowClose() { ViewEdits::Show(views.birdWindow.window, false); }

void Controller::DoubleBoost() {
    RunBehindRewarded([this] { Callback_DoubleBoost(); });
}

void Controller::BoomBoost() {
    RunBehindRewarded([this] { Callback_BoomBoost(); });
}

void Controller::TwoxBoost() {
    RunBehindRewarded([this] { Callback_TwoxBoost(); });
}

void Controller::FourxBoost() {
    RunBehindRewarded([this] { Callback_FourxBoost(); });
}

void Controller::Callback_DoubleBoost() {
    // Set, not added to: taking the boost again restarts the timer at 301 instead of stacking.
    doubleBoostTimer = DOUBLE_MONEY_SECONDS;
    SaveGame();
}

void Controller::Callback_BoomBoost() {
    // Factor and timer are written together, so a new boost does not run on with the time left
    // from an earlier one.
    timeScaleBoost = BOOM_FACTOR;
    boomTimer = BOOM_SECONDS;
    SaveGame();
}

void Controller::Callback_TwoxBoost() {
    timeScaleBoost = TWOFOLD_FACTOR;
    boomTimer = SPEED_OFFER_SECONDS;
    SaveGame();
}

void Controller::Callback_FourxBoost() {
    // The factor set here is 3, for the same 16 seconds as the boost of 2.
    timeScaleBoost = FOURFOLD_OFFER_FACTOR;
    boomTimer = SPEED_OFFER_SECONDS;
    SaveGame();
}

void Controller::SettingsWindow() {
    ViewEdits::Show(views.settings.tab, true);
    // Both switches are redrawn from the flags on opening, so they match whatever state the flags
    // are in.
    ViewEdits::SetActiveFlag(views.settings.notifSwitch, notif);
    ViewEdits::SetActiveFlag(views.settings.vibrateSwitch, vibrate);
}

void Controller::SettingsClose() { ViewEdits::Show(views.settings.tab, false); }

void Controller::Vibr() {
    // LineFaster and PortFaster read this flag before they pulse the camera shake.
    vibrate = !vibrate;
    ViewEdits::SetActiveFlag(views.settings.vibrateSwitch, vibrate);
}

void Controller::Notif() {
    notif = !notif;
    ViewEdits::SetActiveFlag(views.settings.notifSwitch, notif);
}

}  // namespace game
