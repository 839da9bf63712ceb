/*
 * Reports level progress and coin gains to the analytics service, which Awake initialises; both
 * level events share one shape, the app version followed by LevelPart's padded number, and differ
 * only in status.
 */
#include "game/analytics/GA_Analytics.h"

#include "services/gameanalytics/GameAnalyticsEvents.h"

#include "engine/platform/Application.h"

#include <cmath>
#include <cstdio>

namespace game {

using services::GameAnalyticsEvents;
using services::ProgressionStatus;
using services::ResourceFlow;

namespace {

constexpr const char* COINS = "coins";

}  // namespace

void GA_Analytics::Awake() { GameAnalyticsEvents::Initialize(); }

std::string GA_Analytics::LevelPart(int level) {
    // Sixteen bytes hold any 32-bit int: -2147483648 takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", level);
    return text;
}

void GA_Analytics::LevelStart(int level) {
    GameAnalyticsEvents::AddProgressionEvent(ProgressionStatus::Start, engine::Application::Version(), LevelPart(level));
}

void GA_Analytics::LevelCompleted(int level) {
    GameAnalyticsEvents::AddProgressionEvent(ProgressionStatus::Complete, engine::Application::Version(), LevelPart(level));
}

void GA_Analytics::CoinsEarned(const std::string& itemType, const std::string& itemId, MoneyAmount amount) {
    // The value is scaled by 1000 for each step of spot: 3 at spot 2 is sent as 3000000.
    const double coins = static_cast<double>(amount.value) * std::pow(1000.0, amount.spot);
    GameAnalyticsEvents::AddResourceEvent(ResourceFlow::Source, COINS, coins, itemType, itemId);
}

}  // namespace game
