/*
 * Checks the money credited for time spent away from the game. The tests save a game, move the
 * fixture's wall clock, then launch again or return from a pause, and compare the balance in
 * memory with the stored balance, the stored time stamp, the welcome-back window and the reported
 * resource events. Most expected sums rest on the $2/s of a fresh game; the last test adds up its
 * own in 128 bits.
 */
#include "tests/game/MoneyTestSupport.h"
#include "tests/game/SavedGameFixture.h"

#include "game/autoplay/Autoplay.h"
#include "game/money/MoneyText.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

namespace game {
namespace {

using namespace std::chrono_literals;
using testing::GroupsFrom;
using testing::SavedGameFixture;

// 128-bit integers are a compiler extension, and __extension__ keeps pedantic builds from warning
// about them.
__extension__ using Wide = unsigned __int128;

// A fresh game's one line earns $2/s, as its label shows.
constexpr std::int64_t EARNED_PER_SECOND = 2;

// One absence and the part of it that must be paid. The away time can be negative, for a clock
// that was set back.
struct AwayCase {
    const char* name;
    // The remote OFFLINE_MAX_HOURS; none when the remote values do not hold it.
    const char* maxHours;
    std::chrono::seconds away;
    std::chrono::seconds credited;
};

// The remote values are read once per process, so each case runs in its own.
class AwayEarningsTable : public SavedGameFixture, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayEarningsTable, CreditsTheLinesEarningsForTheTimeAwayUpToTheCap) {
    const AwayCase& entry = GetParam();
    // The cap goes in as a JSON string, which lets the table try text that is no number. It has to
    // be set before the first launch.
    RemoteValues(entry.maxHours != nullptr ? std::string(R"({"OFFLINE_MAX_HOURS": ")") + entry.maxHours + "\"}" : "{}");
    Controller& first = Launch();
    StopBuses(first);
    // Guards the constant behind the sums: if a fresh line earned something else, the amounts
    // below would mean nothing.
    ASSERT_EQ(first.lineViews[0].lineDescText->GetText(), "$" + std::to_string(EARNED_PER_SECOND) + "/s");
    first.SaveGame();

    MoveWall(entry.away);
    Controller& back = Launch();
    RunFrames(1);
    // Five hours away under the default cap pay for two: 2 * 7200 = $14400.
    const std::int64_t credit = EARNED_PER_SECOND * entry.credited.count();
    GroupArray expected;
    expected.Add(credit, 0);
    EXPECT_EQ(back.money, expected);
    EXPECT_EQ(StoredMoney(), expected);
    EXPECT_EQ(back.views.welcomeBackWindow.window->ActiveSelf(), credit > 0);
    const auto events = ResourceEvents();
    // An absence that pays nothing must also stay silent, with no event and no window.
    ASSERT_EQ(events.size(), credit > 0 ? 1u : 0u);
    if (credit > 0) {
        EXPECT_EQ(back.views.welcomeBackWindow.collectText->GetText(), "$" + MoneyText::MoneyToString({static_cast<std::int32_t>(credit), 0}));
        EXPECT_EQ(events[0]["flow"], "source");
        EXPECT_EQ(events[0]["currency"], "coins");
        EXPECT_EQ(events[0]["amount"].get<double>(), static_cast<double>(credit));
        EXPECT_EQ(StoredStamp(), StampOf(Wall()));
    }

    // A relaunch right after finds the absence credited.
    MoveWall(5s);
    const Controller& again = Launch();
    RunFrames(1);
    EXPECT_EQ(again.money, expected);
    EXPECT_FALSE(again.views.welcomeBackWindow.window->ActiveSelf());
    EXPECT_EQ(ResourceEvents().size(), events.size());
}

// Without a usable remote cap the limit is two hours, and garbled or negative values fall back to
// it. A huge value is held at 24 hours, which is why that case stays away for 30.
INSTANTIATE_TEST_SUITE_P(
    TimesAway, AwayEarningsTable,
    ::testing::Values(AwayCase{"UnderAMinute", nullptr, 50s, 0s}, AwayCase{"AnHour", nullptr, 1h, 1h},
                      AwayCase{"PastTheDefaultCap", nullptr, 5h, 2h}, AwayCase{"ClockMovedBack", nullptr, -3h, 0s},
                      AwayCase{"RemoteCap", "3", 5h, 3h}, AwayCase{"RemoteCapGarbled", "three", 5h, 2h},
                      AwayCase{"RemoteCapNegative", "-1", 5h, 2h}, AwayCase{"RemoteCapHuge", "1e30", 30h, 24h},
                      AwayCase{"JumpOfYears", nullptr, 24h * 365 * 20, 2h}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

class AwayEarningsTest : public SavedGameFixture {};

TEST_F(AwayEarningsTest, TheAutoplayTakesTheCreditAndPlaysOn) {
    Controller& first = Launch();
    StopBuses(first);
    first.SaveGame();
    MoveWall(1h);
    Controller& back = Launch();
    RunFrames(1);
    ASSERT_TRUE(back.views.welcomeBackWindow.window->ActiveSelf());
    const GroupArray credited = back.money;

    engine::FrameLoop loop;
    const AutoplayReport report = Autoplay::Play(loop, 1.0);

    // The window was open when the run began, so the autoplay must have dealt with it to get here.
    EXPECT_FALSE(back.views.welcomeBackWindow.window->ActiveSelf());
    EXPECT_GT(report.purchases, 0);
    EXPECT_EQ(ResourceEvents().size(), 1u);
    EXPECT_NE(back.money, credited);
}

TEST_F(AwayEarningsTest, ASaveInterruptedBetweenCreditAndStampNeverCreditsTwice) {
    Launch().SaveGame();
    const std::string firstStamp = StoredStamp();
    MoveWall(1h);
    // The clock tells when the game came back, then fails while the credit's save is written.
    FailWallAfter(1);
    engine::LogCapture log;
    const Controller& interrupted = Launch();
    RunFrames(1);
    EXPECT_TRUE(log.Contains("the game could not be saved"));
    EXPECT_GT(interrupted.money.Rank() + interrupted.money[0], 0);
    // The stored balance and stamp must both be the old ones. A new balance beside the old stamp
    // would pay the same absence again, and a new stamp beside the old balance would lose the
    // credit.
    EXPECT_EQ(StoredMoney(), GroupArray{});
    EXPECT_EQ(StoredStamp(), firstStamp);

    // The process is gone; the next launch credits the absence once.
    FailWallAfter(-1);
    MoveWall(10s);
    GroupArray once;
    // The absence still counts from the first stamp, so the ten extra seconds are paid with the
    // hour: 2 * 3610 = $7220.
    once.Add(EARNED_PER_SECOND * (3600 + 10), 0);
    EXPECT_EQ(Launch().money, once);
    RunFrames(1);
    EXPECT_EQ(StoredMoney(), once);
    // Ten seconds alone are too short to pay, so any growth here would be the old absence credited
    // again.
    MoveWall(10s);
    EXPECT_EQ(Launch().money, once);
}

TEST_F(AwayEarningsTest, AStoredStampThatIsNotATimeCreditsNothingAndIsWrittenAgain) {
    // The list covers text, a negative number, a fraction and a number too long for 64 bits. The
    // last entry is the largest signed 64-bit value: it parses, yet must be refused as a time.
    for (const char* stamp : {"", "soon", "-5", "1796083200000.5", "99999999999999999999", "9223372036854775807"}) {
        engine::Preferences::SetString(SaveKeys::SAVED_AT, stamp);
        engine::LogCapture log;
        Controller& game = Launch();
        RunFrames(1);
        EXPECT_EQ(game.money, GroupArray{}) << stamp;
        EXPECT_FALSE(game.views.welcomeBackWindow.window->ActiveSelf()) << stamp;
        EXPECT_TRUE(log.Contains("is not a time")) << stamp;
        // The save replaces the bad stamp with the current time; the next round stores its own bad
        // value before launching.
        game.SaveGame();
        EXPECT_EQ(StoredStamp(), StampOf(Wall())) << stamp;
    }
}

TEST_F(AwayEarningsTest, ReturnFromTheBackgroundAfterAMinuteCreditsTheTimeSinceThePause) {
    Controller& game = Launch();
    StopBuses(game);
    game.SaveGame();
    engine::SceneManager::BroadcastApplicationPause(true);
    MoveWall(30s);
    engine::SceneManager::BroadcastApplicationPause(false);
    RunFrames(1);
    EXPECT_EQ(game.money, GroupArray{});

    engine::SceneManager::BroadcastApplicationPause(true);
    MoveWall(10min);
    engine::SceneManager::BroadcastApplicationPause(false);
    RunFrames(1);
    GroupArray expected;
    // Only the ten minutes of the second pause count, 2 * 600 = $1200; the 30 s of the first are
    // not carried over.
    expected.Add(EARNED_PER_SECOND * 600, 0);
    EXPECT_EQ(game.money, expected);
    EXPECT_EQ(StoredMoney(), expected);
    EXPECT_TRUE(game.views.welcomeBackWindow.window->ActiveSelf());
}

// Every line open at its richest for a whole day: far past 64 bits, still exact in its two
// leading groups.
TEST_F(AwayEarningsTest, EarningsPastSixtyFourBitsKeepTheirLeadingGroups) {
    RemoteValues(R"({"MONEY_MULT": "100"})");
    Controller& game = Launch();
    StopBuses(game);
    game.linesUnlocked = game.LineCount();
    game.vipChance = 100.0f;
    Wide total = 0;
    const std::int64_t seconds = 24 * 3600;
    for (int line = 0; line < game.linesUnlocked; ++line) {
        game.EditLine(line).ticketPrice = std::numeric_limits<std::int32_t>::max();
        game.EditLine(line).planesCount = 7;
        game.EditLine(line).speed = 100.0f;
        // Widening before the multiplication keeps the product from overflowing in a narrower
        // type.
        total += static_cast<Wide>(game.CalculateEarningsSec(line)) * seconds;
    }
    // Makes sure that the inputs really leave the 64-bit range, since a smaller total would not
    // test the overflow.
    ASSERT_GT(total, static_cast<Wide>(std::numeric_limits<std::int64_t>::max()));
    int spot = 0;
    // Drops the lowest three digits until at most six remain, which are the two leading groups;
    // spot counts the groups dropped. For example 1234567890 becomes 1234567, then 1234 with spot
    // 2. The digits are cut off, not rounded, and the result fits the 32-bit amount compared
    // below.
    while (total >= 1000000) {
        total /= 1000;
        ++spot;
    }
    EXPECT_EQ(game.AwayEarnings(seconds), (MoneyAmount{static_cast<std::int32_t>(total), spot}));
}

}  // namespace
}  // namespace game
