/*
 * Checks what the game's public event calls hand to Firebase: event names, parameter text,
 * rejected duplicates, the reward trigger and the session events around ads. The fixture
 * initializes the analytics controller first, so a call's record can be read back right after it
 * without running frames. Wallet selection and level data are static and shared with other tests,
 * so tests set or compare them explicitly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/core/NftData.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "tests/sdk/analytics/AnalyticsFixture.h"

namespace analyticstest {
namespace {

using Tarvix::TarvixAnalyticsController;
using Tarvix::TarvixEvent;
using Parameters = TarvixEvent::CustomEventParameters;

// The SDK is ready, so every call reaches Firebase at once.
class TarvixEventTest : public AnalyticsFixture {
protected:
    // The base fixture has to be set up before Init. With the controller initialized, events are
    // passed on and not held back, which lets tests read records directly after a call.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        controller.Init();
    }

    TarvixAnalyticsController controller;
};

// A decimal comma, as a German device writes numbers.
struct CommaDecimals : std::numpunct<char> {
    // Overrides the decimal point alone; digit grouping keeps the classic setting, so 0.5 becomes
    // "0,5" and nothing else changes.
    char do_decimal_point() const override { return ','; }
};

// One table row: a call and the event it must produce. Values are strings even for numbers, and
// ordered_json keeps keys as listed, so the completed level reads airport, level, score. An event
// without parameters needs object(), because empty braces would make a JSON null.
struct LevelCall {
    const char* description;
    std::function<void()> call;
    std::string eventName;
    nlohmann::ordered_json parameters;
};

TEST_F(TarvixEventTest, EachCallSendsItsEventWithTheBuiltInParametersThenTheCustomOnes) {
    const std::vector<LevelCall> calls = {
        {"level started", [] { TarvixEvent::OnLevelStarted(3, 0); }, "Level_Start", {{"level", "3"}, {"score", "0"}}},
        {"level failed", [] { TarvixEvent::OnLevelFailed(2, 0.5f); }, "Level_Failed",
         {{"level", "2"}, {"progression", "0.5"}}},
        {"level completed with a custom parameter",
         [] { TarvixEvent::OnLevelCompleted(4, 120, Parameters{{"airport", "north"}}); }, "Level_Completed",
         {{"airport", "north"}, {"level", "4"}, {"score", "120"}}},
        {"custom event", [] { TarvixEvent::SendCustomEvent("Shop_Open", Parameters{{"tab", "boosts"}}); }, "Shop_Open",
         {{"tab", "boosts"}}},
        {"custom event without parameters", [] { TarvixEvent::SendCustomEvent("Shop_Closed", {}); }, "Shop_Closed",
         nlohmann::ordered_json::object()},
    };
    // Records pile up over the loop, but each row has its own event name, so finding exactly one
    // record per name stays valid.
    for (const auto& call : calls) {
        call.call();
        const auto events = FirebaseEventsNamed(call.eventName);
        ASSERT_EQ(events.size(), 1u) << call.description;
        // Firebase sees the caller's parameters only: the platform's predefined ones come later.
        EXPECT_EQ(events[0].at("parameters"), call.parameters) << call.description;
    }
}

TEST_F(TarvixEventTest, ProgressionIsWrittenWithTheLocalesDecimalSeparator) {
    // The locale takes ownership of the new facet and frees it with its last user. The global call
    // returns the former locale, which is kept for restoring.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    TarvixEvent::OnLevelFailed(2, 0.5f);
    const std::string commaForm = TarvixEvent::FormatProgression(0.25f);
    // Restored before any ASSERT, since a failed one leaves the test at once and would leave the
    // decimal comma in force for later tests.
    std::locale::global(previous);

    const auto events = FirebaseEventsNamed("Level_Failed");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("parameters").at("progression"), "0,5");
    EXPECT_EQ(commaForm, "0,25");
    // Back under the former locale the point returns. The float nearest 0.1 is written as "0.1"
    // and not with the digits of its exact value, and a whole number such as 1.0 has no decimal
    // part.
    EXPECT_EQ(TarvixEvent::FormatProgression(0.1f), "0.1") << "the shortest form that reads back the same float";
    EXPECT_EQ(TarvixEvent::FormatProgression(1.0f), "1");
}

TEST_F(TarvixEventTest, ACustomNameThatIsAlreadyPresentFailsBeforeAnythingIsRecorded) {
    const std::vector<std::pair<const char*, std::function<void()>>> clashes = {
        {"custom level on a start", [] { TarvixEvent::OnLevelStarted(1, 0, Parameters{{"level", "9"}}); }},
        {"custom score on a completion", [] { TarvixEvent::OnLevelCompleted(1, 0, Parameters{{"score", "9"}}); }},
        {"custom progression on a failure",
         [] { TarvixEvent::OnLevelFailed(1, 0.1f, Parameters{{"progression", "1"}}); }},
        {"one name twice", [] { TarvixEvent::SendCustomEvent("Shop_Open", Parameters{{"tab", "a"}, {"tab", "b"}}); }},
    };
    // Taken before the clashing calls as evidence: a level start brings a new replay id, so an
    // unchanged id and record count show that a call threw before it altered or sent anything.
    const std::string replayId = TarvixAnalyticsController::GetLevelData().ReplayId();
    const auto recordsBefore = FirebaseRecords().size();
    for (const auto& [description, call] : clashes) {
        // A duplicate name throws whether it repeats a built-in parameter or another custom one;
        // neither value silently wins.
        EXPECT_THROW(call(), std::invalid_argument) << description;
    }
    EXPECT_EQ(FirebaseRecords().size(), recordsBefore);
    EXPECT_EQ(TarvixAnalyticsController::GetLevelData().ReplayId(), replayId) << "no level was started";
    EXPECT_FALSE(TarvixAnalyticsController::GetPlayData().IsPlaying());
}

TEST_F(TarvixEventTest, ACompletedLevelRaisesTheRewardTriggerOnlyWithAnNftSelected) {
    std::vector<std::int32_t> rewarded;
    TarvixEvent::LevelCompleted.Subscribe([&](std::int32_t level) { rewarded.push_back(level); });

    // The selection is static, so one left by another test is cleared here to make the first
    // completion run without an NFT.
    Tarvix::TarvixController::ClearSelectedNftData();
    TarvixEvent::OnLevelCompleted(5, 0);
    EXPECT_TRUE(rewarded.empty());

    auto selected = std::make_shared<Tarvix::NftData>();
    selected->NftId = "42";
    Tarvix::TarvixController::GetWalletData().SetSelectedNftData(selected);
    TarvixEvent::OnLevelCompleted(6, 0);
    // Level 5 was completed without a selection and 6 with NFT "42", so just 6 appears, yet both
    // completions were still sent as events.
    EXPECT_EQ(rewarded, std::vector<std::int32_t>{6});
    EXPECT_EQ(FirebaseEventsNamed("Level_Completed").size(), 2u);
}

TEST_F(TarvixEventTest, AdsPauseAndContinueTheSessionWithoutEventsOfTheirOwn) {
    // Start and end are called as a pair: the first yields the pause event, the second the
    // continue event.
    TarvixEvent::OnAdStarted();
    TarvixEvent::OnAdEnded();
    EXPECT_EQ(FirebaseEventsNamed("SDKSession_Pause").size(), 1u);
    EXPECT_EQ(FirebaseEventsNamed("SDKSession_Continue").size(), 1u);
    EXPECT_TRUE(FirebaseEventsNamed("Ad_Started").empty());
    EXPECT_TRUE(FirebaseEventsNamed("Ad_Ended").empty());
}

}  // namespace
}  // namespace analyticstest
