/*
 * Handles the purchases that grow the game: opening lines, upgrading and resetting them, and
 * upgrading the port, along with the windows that show them. A purchase button goes through
 * RunBehindInterstitial to a callback that checks the money, pays, raises the level, works out the
 * new figures, saves and then redraws. Opening a line's window stores its index in currentLine,
 * and the line callbacks act on that index, so UpgradeWindow has to come first.
 */
#include "game/controller/Controller.h"

#include "game/actors/Plane.h"

#include "game/controller/GameRandom.h"
#include "game/controller/NumberText.h"
#include "game/controller/ViewEdits.h"
#include "game/money/MoneyText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

namespace game {

namespace {

constexpr float MAX_PORT_SPEED = 12.0f;
constexpr float PORT_SPEED_STEP = 0.10526316f;
// Bus movement per frame for each unit of port speed once the port has been upgraded.
constexpr float UPGRADED_BUS_SPEED_FACTOR = 0.02f;
constexpr const char* BONUS = "<color=#15D560>";
constexpr const char* BONUS_END = "</color>";

std::string Bonus(const std::string& text) { return std::string(BONUS) + text + BONUS_END; }

}  // namespace

void Controller::RemoveTutorPointer(int step) {
    // The slot is nulled after the object is destroyed, so a second call for the same step does
    // nothing. The step must not be negative, as only the upper end is checked.
    if (step < static_cast<int>(views.tutorPoints.size()) && views.tutorPoints[step] != nullptr) {
        engine::Object::Destroy(views.tutorPoints[step]);
        views.tutorPoints[step] = nullptr;
    }
}

void Controller::RunBehindInterstitial(std::function<void()> action) {
    // A gate that is set takes over the action, so callers must not count on it having run by the
    // time this returns. Without a gate it runs at once.
    if (interstitialGate) {
        interstitialGate(std::move(action));
    } else {
        action();
    }
}

void Controller::RunBehindRewarded(std::function<void()> reward) {
    if (rewardedGate) {
        rewardedGate(std::move(reward));
    } else {
        reward();
    }
}

void Controller::CheckUnlock() {
    if (linesUnlocked < LineCount() && level >= 12 * linesUnlocked) {
        const LineView& view = lineViews[linesUnlocked];
        ViewEdits::Show(view.lineUnlockBtn, true);
        ViewEdits::Show(view.lineUnlockPlus, true);
    }
}

void Controller::UnlockLine(int line) {
    // Only the line on offer opens; a stale button of another line changes nothing.
    if (line != linesUnlocked || line >= LineCount() || level < 12 * linesUnlocked) {
        return;
    }
    // Raised before the setup below, so loops over the open lines already include this one.
    ++linesUnlocked;
    LinesInit(line);
    LineDecor(line);
    const LineView& view = lineViews[line];
    ViewEdits::Show(view.lineUnlockBtn, false);
    ViewEdits::Show(view.lineUnlockPlus, false);
    ViewEdits::Show(view.arrowUpgrade, true);
    _lines[line].upgradeCost = Costs(_lines[line].level, line);
    ViewEdits::Show(view.lineUpgradeBtn, true);
    LinesCheckUpgrade(line);
    ShowNewPlanePanel(line);
    SaveGame();
}

// The panel shows a copy of the line's plane without its behaviour, drawn in the layer under the
// panel's mask.
void Controller::ShowNewPlanePanel(int line) {
    engine::GameObject* panel = views.newPlanePanel;
    // The panel needs two children: the first receives the plane's copy and the second carries the
    // name label.
    if (panel == nullptr || panel->ChildCount() < 2) {
        return;
    }
    if (const engine::GameObject* planeTemplate = prefabs.planes[line]) {
        engine::GameObject* copy = engine::Object::Instantiate(*planeTemplate, panel->GetChild(0)->GetTransform());
        if (Plane* behaviour = copy->GetComponent<Plane>()) {
            engine::Object::DestroyImmediate(behaviour);
        }
        engine::Transform* at = copy->GetTransform();
        at->SetLocalPosition({0.0f, 0.0f, -2.0f});
        at->SetLocalRotation(engine::Quaternion::Identity());
        at->SetLocalScale(engine::Vector3::One());
        if (auto* look = copy->GetComponent<engine::SpriteRenderer>()) {
            look->SetSortingLayerName(UNDER_MASK_LAYER);
            look->SetSortingOrder(2);
        }
    }
    ViewEdits::SetText(panel->GetChild(1)->GetComponent<engine::Text>(), _lines[line].name);
    panel->SetActive(true);
}

void Controller::UpgradeWindow(int id) {
    if (id < 0 || id >= LineCount()) {
        return;
    }
    const LineState& state = _lines[id];
    LinesCheckUpgrade(id);
    const LineWindowViews& window = views.lineWindow;
    const bool affordable = !IsMoreThenMoney(state.upgradeCost);
    ViewEdits::SetSprite(window.buyBtn, sprites.classicButton[affordable ? 1 : 0]);
    ViewEdits::Show(window.buyArrow, affordable);
    ViewEdits::SetText(window.priceText, "$" + MoneyText::MoneyToString(state.upgradeCost));
    // Remembers the line for Callback_UpgradeLine and ResetLine, which ignore their own argument.
    currentLine = id;
    ViewEdits::SetText(window.nameText, "Stage " + std::to_string(id + 1) + " - " + state.name);
    ViewEdits::SetText(window.levelText, "Level " + std::to_string(state.level + 1));
    // The speed is built up in float steps of 0.05, so it is rounded to the nearest percent;
    // cutting it off could show 104 for 1.05.
    const auto percent = static_cast<long long>(std::nearbyint(state.speed * 100.0f));
    ViewEdits::SetText(window.speedText, std::to_string(percent) + "%\n " + Bonus("+5%"));
    ViewEdits::SetText(window.planesText, std::to_string(state.planesCount));
    ViewEdits::SetText(window.ticketText,
                       "$" + NumberText::Shortest(MoneyMult() * static_cast<float>(state.ticketPrice)));
    ViewEdits::Show(window.window, true);
    ViewEdits::Show(window.upgradePanel, true);
    ViewEdits::Show(window.resetPanel, false);
}

void Controller::ResetWindow(int id) {
    // Comes first because it fills in the figures, sets currentLine and shows the upgrade panel,
    // which the next two lines swap for the reset panel.
    UpgradeWindow(id);
    ViewEdits::Show(views.lineWindow.upgradePanel, false);
    ViewEdits::Show(views.lineWindow.resetPanel, true);
}

void Controller::UpgradeWindowClose() { ViewEdits::Show(views.lineWindow.window, false); }

void Controller::UpgradeLine(int line) {
    RunBehindInterstitial([this, line] { Callback_UpgradeLine(line); });
}

void Controller::Callback_UpgradeLine(int /*line*/) {
    const int line = currentLine;
    LineState& state = _lines[line];
    // The tutorial moves on with the press itself, before the price is checked.
    if (line == 0 && tutorial && tutStep == 2) {
        RemoveTutorPointer(2);
        tutStep = 3;
    }
    // A line at its top level stays there even if a purchase reaches it.
    if (state.level < MAX_LINE_LEVEL && !IsMoreThenMoney(state.upgradeCost)) {
        const MoneyAmount price = state.upgradeCost;
        // The payment is a negative amount at the price's own spot.
        AddMoney(-price.value, price.spot);
        // Asks for the price at the level about to be reached, as state.level is still the old one
        // here.
        state.upgradeCost = Costs(state.level + 1, line);
        ++state.level;
        state.speed += 0.05f;
        // Far lines would pass the 32-bit range; their fare stops at its top.
        const std::int64_t fare = static_cast<std::int64_t>(Profit(state.level - 1, line)) * (std::int64_t{1} << (line + 1)) *
                                  (state.prestige + 1);
        state.ticketPrice = static_cast<std::int32_t>(std::min<std::int64_t>(fare, std::numeric_limits<std::int32_t>::max()));
        // A plane is added at levels 3, 6, 9 and so on; starting from the single plane a reset
        // leaves, level 9 brings the fourth.
        if (state.level % 3 == 0) {
            ++state.planesCount;
        }
        SaveGame();
    }
    LineDecor(line);
    UpgradeWindow(line);
    LinesCheckUpgrade(line);
    // Has to follow UpgradeWindow, which shows the window again; at the top level it is then
    // closed.
    if (state.level >= MAX_LINE_LEVEL) {
        if (state.prestige >= MAX_PRESTIGE) {
            engine::Log::Info("Max Level-2");
        }
        GiveMaxLevelLook(line);
        UpgradeWindowClose();
    }
    ShowLineDescriptions();
}

void Controller::ShowLineDescriptions() {
    for (int line = 0; line < linesUnlocked; ++line) {
        ViewEdits::SetText(lineViews[line].lineDescText, "$" + std::to_string(CalculateEarningsSec(line)) + "/s");
    }
}

void Controller::ResetLine(int /*line*/) {
    const int line = currentLine;
    LineState& state = _lines[line];
    // Three medals are the most a line earns.
    if (state.prestige >= MAX_PRESTIGE) {
        return;
    }
    const LineView& view = lineViews[line];
    ViewEdits::Show(view.lineResetBtn, false);
    // Prestige is the one figure that survives the reset, and it raises the fare: the next upgrade
    // multiplies by prestige + 1. Until then ticketPrice stays as it was.
    ++state.prestige;
    state.level = 0;
    state.speed = 1.0f;
    state.planesCount = 1;
    state.upgradeCost = Costs(0, line);
    // Redraws the window from the reset figures and brings back its upgrade panel in place of the
    // reset one, so the state must be set before it.
    UpgradeWindow(line);
    LineDecor(line);
    LinesCheckUpgrade(line);
    SaveGame();
}

void Controller::UpgradePortWindow() {
    const PortWindowViews& window = views.portWindow;
    const bool maxed = portLevel >= MAX_PORT_LEVEL;
    ViewEdits::SetText(window.levelText, "Level " + std::to_string(portLevel));
    // A port speed of 1.5 reads as 90%; fractions of a percent are cut off.
    const auto speed = static_cast<long long>(std::floor(portSpeed * 60.0f));
    ViewEdits::SetText(window.speedText, std::to_string(speed) + "%\n" + Bonus(maxed ? "MAX" : "+10%"));
    // On a maxed port the seats label is left with the text it already had.
    if (!maxed) {
        const int seats =
            std::accumulate(_buses.begin(), _buses.end(), 0, [](int sum, const BusState& bus) { return sum + bus.seats; });
        ViewEdits::SetText(window.seatsText, seats < BUS_TOTAL * MAX_BUS_SEATS
                                                 ? std::to_string(seats) + "\n" + Bonus("+" + std::to_string(portLevel % 2))
                                                 : std::to_string(MAX_BUS_SEATS) + "\n" + Bonus("MAX"));
    }
    ViewEdits::SetText(window.vipText, NumberText::Shortest(vipChance) + "%\n" + Bonus(maxed ? "MAX" : "+0.25%"));
    ViewEdits::Show(window.window, true);
    PortCheckUpgrade();
    // After the button looks, so a maxed port shows no arrow whatever the balance. The port button
    // itself stays, so the window still opens to show the level.
    if (maxed) {
        ViewEdits::Show(views.portBuyBtn, false);
        ViewEdits::Show(views.portArrow, false);
        ViewEdits::Show(views.portBuyArrow, false);
        ViewEdits::Show(views.portPriceText, false);
    }
}

void Controller::UpgradePort() {
    RunBehindInterstitial([this] { Callback_UpgradePort(); });
}

void Controller::Callback_UpgradePort() {
    if (!IsMoreThenMoney(portUpgradeCost) && portLevel < MAX_PORT_LEVEL) {
        AddMoney(-portUpgradeCost.value, portUpgradeCost.spot);
        ++portLevel;
        // Taken after the level is raised, so it is the price of the following upgrade.
        portUpgradeCost = CostAirport(portLevel);
        // The limit is tested before the step, so the last step may carry the speed slightly past
        // it, by less than one step.
        if (portSpeed < MAX_PORT_SPEED) {
            portSpeed += PORT_SPEED_STEP;
        }
        // A port speed of 2 gives 2 x 0.02 = 0.04 per frame. The clamp keeps slower ports at the
        // movement of speed 1.
        maxBusSpeed = engine::Mathf::Clamp(portSpeed, 1.0f, 115.0f) * UPGRADED_BUS_SPEED_FACTOR;
        busSpeed = maxBusSpeed;
        // Guards the draw below, which repeats until it hits a bus with a free seat and would
        // never end if all were full.
        const bool roomLeft =
            std::any_of(_buses.begin(), _buses.end(), [](const BusState& bus) { return bus.seats < MAX_BUS_SEATS; });
        if (portLevel % 4 == 0 && roomLeft) {
            int bus = GameRandom::RangeInclusive(0, BUS_TOTAL - 1);
            while (_buses[bus].seats >= MAX_BUS_SEATS) {
                bus = GameRandom::RangeInclusive(0, BUS_TOTAL - 1);
            }
            ++_buses[bus].seats;
        }
        if (vipChance < 100.0f) {
            // Worked out from the level rather than added up, so it cannot drift: level 20 gives
            // 20 x 0.25 + 1 = 6 percent.
            vipChance = static_cast<float>(portLevel) * 0.25f + 1.0f;
        }
        SaveGame();
    }
    // Runs whether or not the purchase went through, so the button and window match the current
    // balance.
    PortCheckUpgrade();
    UpgradePortWindow();
}

void Controller::PortUpgradeWindowClose() { ViewEdits::Show(views.portWindow.window, false); }

}  // namespace game
