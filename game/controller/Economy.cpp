#include "game/controller/Controller.h"

#include "game/controller/SaveKeys.h"
#include "game/economy/Economy.h"
#include "game/economy/MoneyMult.h"
#include "game/economy/RemoteFloat.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/Awaiters.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

#include <string>

namespace game {

namespace {

using services::GameAnalyticsRemoteConfig;

constexpr std::string_view PLANES_SPEED_KEY = "planesSpeed";
constexpr std::string_view PLANES_SPEED_DEFAULT = "1";

}  // namespace

float Controller::MoneyMult() {
    return game::MoneyMult::FromText(
        GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(game::MoneyMult::KEY, game::MoneyMult::DEFAULT_TEXT));
}

MoneyAmount Controller::xpRequired() {
    const MoneyAmount required = Economy::xpRequired(level);
    levelBase = required.spot;
    return required;
}

MoneyAmount Controller::CostAirport(int portLevel) { return Economy::CostAirport(portLevel); }

MoneyAmount Controller::Costs(int lineLevel, int line) { return Economy::Costs(lineLevel, line); }

MoneyAmount Controller::birdCost() const { return Economy::birdCost({level, levelBase, MoneyMult()}); }

MoneyAmount Controller::LevelUpBonus() const { return Economy::LevelUpBonus({level, levelBase, MoneyMult()}); }

std::int32_t Controller::Profit(int level, int line) { return Economy::Profit(level, line, MoneyMult()); }

std::int64_t Controller::CalculateEarningsSec(int line) const {
    return Economy::CalculateEarningsSec(
        {ticketPrice[line], linePlanesCount[line], lineSpeed[line], vipChance, MoneyMult()});
}

engine::Routine Controller::GetRemoteSpeedMult() {
    co_await engine::WaitUntil([] { return GameAnalyticsRemoteConfig::IsRemoteConfigsReady(); });
    const std::string text = GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(PLANES_SPEED_KEY, PLANES_SPEED_DEFAULT);
    float mult = ParseRemoteFloat(text).value_or(1.0f);
    // A factor of zero or below would park every new plane for good.
    if (!(mult > 0.0f)) {
        engine::Log::Warning("remote planesSpeed " + text + " is not above 0; using 1");
        mult = 1.0f;
    }
    engine::Preferences::SetFloat(SaveKeys::PLANE_SPEED_MULT, mult);
}

}  // namespace game
