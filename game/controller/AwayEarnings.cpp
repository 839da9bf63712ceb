/*
 * Credits the money the open lines would have earned while the game was away, and offers to double
 * it for a video. BeginAwayCredit starts one routine, which waits for the remote configuration,
 * caps the time, adds and saves the money and only then opens the window. The window therefore
 * holds no unpaid money: collecting just closes it, and the rewarded callback adds the same amount
 * a second time. _awayCredit holds that amount while the offer stands, and _awayPending keeps a
 * second routine from starting during the wait.
 */
#include "game/controller/Controller.h"

#include "game/analytics/GA_Analytics.h"
#include "game/controller/SaveClocks.h"
#include "game/controller/ViewEdits.h"
#include "game/economy/RemoteFloat.h"
#include "game/money/MoneyText.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/Awaiters.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

using services::GameAnalyticsRemoteConfig;

// The text of DEFAULT_OFFLINE_MAX_HOURS, for a remote configuration that does not hold the key.
constexpr std::string_view OFFLINE_MAX_HOURS_DEFAULT = "2";
constexpr RemoteRange OFFLINE_MAX_HOURS_RANGE{Controller::OFFLINE_MAX_HOURS_KEY, Controller::DEFAULT_OFFLINE_MAX_HOURS,
                                              0.0f, Controller::MAX_OFFLINE_MAX_HOURS};
constexpr const char* AWAY_ITEM_TYPE = "away";
constexpr const char* CREDIT_ITEM = "welcome_back";
constexpr const char* DOUBLED_ITEM = "welcome_back_x2";

// "45 min", "1h 05m".
std::string AwayText(std::int64_t seconds) {
    // Seconds are cut, not rounded: 59 s reads "0 min", and 3900 s is 65 minutes, so "1h 05m".
    const std::int64_t minutes = seconds / 60;
    char text[48];
    if (minutes < 60) {
        std::snprintf(text, sizeof text, "%lld min", static_cast<long long>(minutes));
    } else {
        std::snprintf(text, sizeof text, "%lldh %02lldm", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
    }
    return text;
}

// A balance cut to its two leading groups, as rewards are.
MoneyAmount LeadingAmount(const GroupArray& total) {
    const int rank = total.Rank();
    if (rank == 0) {
        return {total[0], 0};
    }
    // Groups below the leading two are dropped. If GROUP_BASE were 1000, groups 7, 45 and 12 from
    // the lowest up would give the value 12045 at spot 1, losing the 7.
    return {total[rank] * GroupArray::GROUP_BASE + total[rank - 1], rank - 1};
}

}  // namespace

MoneyAmount Controller::AwayEarnings(std::int64_t seconds) const {
    GroupArray total;
    if (seconds <= 0) {
        return {};
    }
    // Group by group, so the product never leaves 64 bits whatever a line earns.
    for (int line = 0; line < linesUnlocked; ++line) {
        std::int64_t perSecond = CalculateEarningsSec(line);
        for (int spot = 0; perSecond > 0 && spot < GroupArray::GROUP_COUNT; ++spot) {
            // Each group of the rate is multiplied on its own and added at its own spot. With a
            // base of 1000, a rate of 12345 over 60 s adds 345 * 60 = 20700 at spot 0 and 12 * 60
            // = 720 at spot 1, together 740700.
            total.Add(perSecond % GroupArray::GROUP_BASE * seconds, spot);
            perSecond /= GroupArray::GROUP_BASE;
        }
    }
    return LeadingAmount(total);
}

void Controller::BeginAwayCredit(std::chrono::system_clock::time_point from) {
    if (_awayPending) {
        return;
    }
    _awayPending = true;
    // The end of the absence is read here, before the routine waits. Both times are passed by
    // value, so the suspended routine holds its own copies.
    StartRoutine(CreditTimeAway(from, SaveClocks::WallNow()));
}

// Waits for the remote cap; the time played meanwhile is not part of the time away.
engine::Routine Controller::CreditTimeAway(std::chrono::system_clock::time_point from,
                                           std::chrono::system_clock::time_point until) {
    co_await engine::WaitUntil([] { return GameAnalyticsRemoteConfig::IsRemoteConfigsReady(); });
    // Nothing below suspends again, so the credit, the save and the window follow in one go.
    _awayPending = false;
    const auto away = std::chrono::duration_cast<std::chrono::seconds>(until - from).count();
    if (away < 0) {
        engine::Log::Warning("the clock went back " + std::to_string(-away) + " s since the last save; no time away is credited");
        co_return;
    }
    if (static_cast<double>(away) <= MIN_AWAY_SECONDS) {
        co_return;
    }
    const float maxHours = ReadRemoteFloat(OFFLINE_MAX_HOURS_RANGE, GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(
                                                                        OFFLINE_MAX_HOURS_KEY, OFFLINE_MAX_HOURS_DEFAULT));
    // With the default of 2 hours the cap is 7200 s, so 10000 s away are credited as 7200; a cap
    // of 0 credits nothing. The type is spelled out because std::min needs both arguments to have
    // the same one.
    const auto credited = std::min<std::int64_t>(away, static_cast<std::int64_t>(std::lround(maxHours * 3600.0f)));
    const MoneyAmount credit = AwayEarnings(credited);
    if (credit.value <= 0) {
        co_return;
    }
    AddMoney(credit);
    SaveGame();
    GA_Analytics::CoinsEarned(AWAY_ITEM_TYPE, CREDIT_ITEM, credit);
    engine::Log::Info("credited " + MoneyText::MoneyToString(credit) + " for " + AwayText(away) + " away");
    // The window names the capped time that was paid for, while the log line above gives the whole
    // absence.
    ShowWelcomeBack(credit, credited);
}

void Controller::ShowWelcomeBack(MoneyAmount credit, std::int64_t seconds) {
    _awayCredit = credit;
    const WelcomeBackViews& window = views.welcomeBackWindow;
    ViewEdits::SetText(window.awayText, "Your airport earned this\nin " + AwayText(seconds));
    ViewEdits::SetText(window.collectText, "$" + MoneyText::MoneyToString(credit));
    // Twice a credit of two groups stays within 32 bits.
    ViewEdits::SetText(window.doubleText, "x2 $" + MoneyText::MoneyToString({credit.value * 2, credit.spot}));
    ViewEdits::Show(window.window, true);
}

void Controller::CollectAwayEarnings() {
    _awayCredit.reset();
    ViewEdits::Show(views.welcomeBackWindow.window, false);
}

void Controller::CollectAwayEarningsX2() {
    RunBehindRewarded([this] { Callback_CollectAwayEarningsX2(); });
}

// The credit is already in the balance: a watched video adds it once more.
void Controller::Callback_CollectAwayEarningsX2() {
    // No stored credit means the offer was already closed or doubled, so nothing is added.
    if (!_awayCredit) {
        return;
    }
    // Copied first, because CollectAwayEarnings empties _awayCredit.
    const MoneyAmount credit = *_awayCredit;
    CollectAwayEarnings();
    AddMoney(credit);
    SaveGame();
    // Reports only the added half; the first half was reported when it was credited.
    GA_Analytics::CoinsEarned(AWAY_ITEM_TYPE, DOUBLED_ITEM, credit);
}

}  // namespace game
