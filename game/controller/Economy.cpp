/*
 * Feeds the controller's state and the remote money multiplier into the Economy formulas, and
 * reads the remote plane speed factor. The formulas hold no state here, except that xpRequired
 * also writes levelBase, which birdCost and LevelUpBonus read together with level.
 */
#include "game/controller/Controller.h"

#include "game/controller/SaveKeys.h"
#include "game/economy/Economy.h"
#include "game/economy/MoneyMult.h"
#include "game/economy/RemoteFloat.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/Awaiters.h"
#include "engine/platform/Preferences.h"

#include <string>

namespace game {

namespace {

using services::GameAnalyticsRemoteConfig;

constexpr std::string_view PLANES_SPEED_KEY = "planesSpeed";
constexpr std::string_view PLANES_SPEED_DEFAULT = "1";
constexpr RemoteRange PLANE_SPEED_RANGE{PLANES_SPEED_KEY, 1.0f, Controller::MIN_PLANE_SPEED_MULT,
                                        Controller::MAX_PLANE_SPEED_MULT};

}  // namespace

// Looked up on every call instead of being cached, so a changed remote value counts from the next
// calculation on.
float Controller::MoneyMult() {
    return game::MoneyMult::FromText(
        GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(game::MoneyMult::KEY, game::MoneyMult::DEFAULT_TEXT));
}

MoneyAmount Controller::xpRequired() {
    const MoneyAmount required = Economy::xpRequired(level);
    // After level changes, levelBase still belongs to the old level until this runs; bonuses
    // computed in between would mix the two.
    levelBase = required.spot;
    return required;
}

MoneyAmount Controller::CostAirport(int portLevel) { return Economy::CostAirport(portLevel); }

MoneyAmount Controller::Costs(int lineLevel, int line) { return Economy::Costs(lineLevel, line); }

MoneyAmount Controller::birdCost() const { return Economy::birdCost({level, levelBase, MoneyMult()}); }

MoneyAmount Controller::LevelUpBonus() const { return Economy::LevelUpBonus({level, levelBase, MoneyMult()}); }

std::int32_t Controller::Profit(int level, int line) { return Economy::Profit(level, line, MoneyMult()); }

// The line index is not checked. The speed passed includes a running tap burst, so the result is
// higher while one lasts.
std::int64_t Controller::CalculateEarningsSec(int line) const {
    return Economy::CalculateEarningsSec(
        {_lines[line].ticketPrice, _lines[line].planesCount, _lines[line].speed, vipChance, MoneyMult()});
}

engine::Routine Controller::GetRemoteSpeedMult() {
    // Start is not held up by this wait; planes created meanwhile use the factor already in
    // planeSpeedMult.
    co_await engine::WaitUntil([] { return GameAnalyticsRemoteConfig::IsRemoteConfigsReady(); });
    const std::string text = GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(PLANES_SPEED_KEY, PLANES_SPEED_DEFAULT);
    planeSpeedMult = ReadRemoteFloat(PLANE_SPEED_RANGE, text);
    // Kept so that the next run has this factor before its remote configuration is ready.
    engine::Preferences::SetFloat(SaveKeys::PLANE_SPEED_MULT, planeSpeedMult);
}

}  // namespace game
