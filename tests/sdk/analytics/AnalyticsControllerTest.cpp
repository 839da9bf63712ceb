/*
 * Checks what the analytics controller tells Firebase about a session's life, and how play time is
 * measured, on a manual clock so that every duration is exact. The session tests make a
 * controller, drive it through Init, pauses, quit, logins and Dispose, and move time with Advance
 * between those calls. Results are read from the Firebase record file, from the captured log and
 * from the controller's static state, which holds the current session, the level data and the play
 * data. Because that state is static, TarvixEvent can be called before any controller exists, and
 * some tests do so.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sdk/core/PlayData.h"
#include "sdk/core/SessionData.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/public/TarvixEvent.h"
#include "tests/sdk/analytics/AnalyticsFixture.h"

namespace analyticstest {
namespace {

using namespace std::chrono_literals;
using Tarvix::TarvixAnalyticsController;
using Tarvix::TarvixEvent;

using AnalyticsControllerTest = AnalyticsFixture;

// Events give their own name and other records give their kind, so a user property shows as
// "user_property" whichever property it sets. A whole record can then be compared as one ordered
// list.
std::vector<std::string> Names(const std::vector<nlohmann::ordered_json>& records) {
    std::vector<std::string> names;
    for (const auto& record : records) {
        names.push_back(record.at("kind") == "event" ? record.at("name").get<std::string>()
                                                     : record.at("kind").get<std::string>());
    }
    return names;
}

TEST_F(AnalyticsControllerTest, SessionIdsCarryTheServerMillisecondAndARandomPartBelow9999) {
    std::set<std::int64_t> sameMillisecond;
    for (int index = 0; index < 50; ++index) {
        const Tarvix::SessionData session;
        // The id is the start millisecond times 10000 plus the random part, so a random part of 42
        // at StartMs gives 17600000000000042 and the division returns 1760000000000.
        EXPECT_EQ(session.Id() / 10000, StartMs);
        // A random part under 10000 cannot carry into the millisecond digits.
        EXPECT_LE(session.Id() % 10000, 9998);
        EXPECT_EQ(session.SessionStartTime(), StartMs);
        EXPECT_FALSE(session.IsPaused());
        sameMillisecond.insert(session.Id());
    }
    // Some of the 50 ids may coincide, so the test asks only for more than one distinct value.
    EXPECT_GT(sameMillisecond.size(), 1u) << "sessions of one millisecond differ by their random part";

    Advance(1ms);
    // rbegin is the largest id of the set. One millisecond adds 10000, more than the random part
    // can take away, so this holds whatever was drawn.
    EXPECT_GT(Tarvix::SessionData().Id(), *sameMillisecond.rbegin()) << "ids grow with time";
}

TEST_F(AnalyticsControllerTest, EventsReportedBeforeInitReachFirebaseRightAfterTheUserAndBeforeTheSessionStart) {
    TarvixEvent::OnLevelStarted(1, 0);
    EXPECT_TRUE(FirebaseRecords().empty()) << "nothing reaches Firebase before the SDK is ready";
    EXPECT_TRUE(log.Contains("[TarvixSDK]|[FirebaseAnalytic] Tarvix SDK is not initialized yet"));

    TarvixAnalyticsController controller;
    controller.Init();

    const auto records = FirebaseRecords();
    // Level_Start was reported before Init, yet it stands between the user's records and the
    // session's start: it was held and then released in that place.
    EXPECT_EQ(Names(records), (std::vector<std::string>{"user_id", "user_property", "user_property", "Level_Start",
                                                        "SDKSession_Start"}));
    EXPECT_EQ(records[0].at("value"), "user-17");
    EXPECT_EQ(records[1].at("name"), "tarvix_version");
    EXPECT_EQ(records[1].at("value"), "0.1.2");
    EXPECT_EQ(records[2].at("name"), "tarvix_app_version");
    const auto* session = TarvixAnalyticsController::CurrentSession();
    ASSERT_NE(session, nullptr);
    // ordered_json compares its keys in order, so this checks the order of the parameters as well
    // as their values. Both values are decimal text, unlike session_length further down.
    EXPECT_EQ(records[4].at("parameters"),
              (nlohmann::ordered_json{{"session_id", std::to_string(session->Id())},
                                      {"session_start_time", std::to_string(session->SessionStartTime())}}));
}

TEST_F(AnalyticsControllerTest, PauseAndContinueAlternateAndTheirLengthCountsFromTheSessionStart) {
    TarvixAnalyticsController controller;
    controller.Init();
    const std::string sessionId = std::to_string(TarvixAnalyticsController::CurrentSession()->Id());

    Advance(60s);
    controller.OnApplicationPause(true);
    // The repeated call must send nothing and only log a warning; the same goes for the second
    // continue below.
    controller.OnApplicationPause(true);
    Advance(5s);
    controller.OnApplicationPause(false);
    controller.OnApplicationPause(false);

    const auto pauses = FirebaseEventsNamed("SDKSession_Pause");
    const auto continues = FirebaseEventsNamed("SDKSession_Continue");
    ASSERT_EQ(pauses.size(), 1u);
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_EQ(pauses[0].at("parameters"), (nlohmann::ordered_json{{"session_id", sessionId},
                                                                   {"session_pause_time", std::to_string(StartMs + 60000)},
                                                                   {"session_length", 60000}}));
    // 60 s before the pause plus 5 s within it: a session's length includes its pauses, while the
    // play times tested further down leave them out.
    EXPECT_EQ(continues[0].at("parameters").at("session_length"), 65000) << "a 64-bit integer, not text";
    EXPECT_EQ(log.Count("[AnalyticsController] Current Session Is Already Paused, Cannot Send Pause Event"), 1u);
    EXPECT_EQ(log.Count("[AnalyticsController] Current Session Is NOT Paused, Cannot Send Continue Event"), 1u);
}

TEST_F(AnalyticsControllerTest, TheSessionEndsWhilePausedAndStaysAsItWas) {
    TarvixAnalyticsController controller;
    controller.Init();
    controller.OnApplicationPause(true);
    Advance(2s);
    controller.OnApplicationQuit();

    const auto ends = FirebaseEventsNamed("SDKSession_End");
    ASSERT_EQ(ends.size(), 1u);
    // All of the 2000 ms were spent paused, and the quit reports them without sending a continue
    // first.
    EXPECT_EQ(ends[0].at("parameters").at("session_length"), 2000);
    EXPECT_TRUE(TarvixAnalyticsController::CurrentSession()->IsPaused());
    controller.OnApplicationPause(false);
    EXPECT_EQ(FirebaseEventsNamed("SDKSession_Continue").size(), 1u) << "the ended session still continues";
}

TEST_F(AnalyticsControllerTest, AReLoginStartsANewSessionWithoutAStartEvent) {
    TarvixAnalyticsController controller;
    controller.Init();
    // The number is kept rather than the pointer, which may no longer lead to the first session
    // once the login has replaced it.
    const std::int64_t firstId = TarvixAnalyticsController::CurrentSession()->Id();

    Advance(30s);
    Tarvix::TKPlatformController::DreltPlatformLoggedIn.Raise();
    const auto* session = TarvixAnalyticsController::CurrentSession();
    EXPECT_NE(session->Id(), firstId);
    EXPECT_EQ(session->SessionStartTime(), StartMs + 30000);
    Advance(10s);
    controller.OnApplicationPause(true);

    EXPECT_EQ(FirebaseEventsNamed("SDKSession_Start").size(), 1u);
    const auto pauses = FirebaseEventsNamed("SDKSession_Pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].at("parameters").at("session_id"), std::to_string(session->Id()));
    // Counted from the new session's start; from the first one it would be 40000.
    EXPECT_EQ(pauses[0].at("parameters").at("session_length"), 10000);

    controller.Dispose();
    Tarvix::TKPlatformController::DreltPlatformLoggedIn.Raise();
    EXPECT_EQ(TarvixAnalyticsController::CurrentSession(), session) << "a disposed controller no longer follows logins";
}

TEST_F(AnalyticsControllerTest, PlayTimesExcludePausesAndALevelStartedWhilePlayingKeepsTheWatches) {
    Tarvix::PlayData& playData = TarvixAnalyticsController::GetPlayData();
    TarvixEvent::OnLevelStarted(1, 0);
    const std::string firstReplayId = TarvixAnalyticsController::GetLevelData().ReplayId();
    Advance(10s);
    TarvixEvent::OnAdStarted();
    Advance(5s);
    TarvixEvent::OnAdEnded();
    Advance(3s);
    TarvixEvent::OnLevelStarted(1, 0);
    EXPECT_NE(TarvixAnalyticsController::GetLevelData().ReplayId(), firstReplayId);
    // 10 s before the ad plus 3 s after it; the 5 s of the ad are left out.
    EXPECT_EQ(playData.LevelPlaytime(), 13000) << "a start while playing does not restart the level watch";
    Advance(2s);
    TarvixEvent::OnLevelCompleted(1, 0);
    Advance(7s);

    // 13000 plus the 2 s up to the completion, which stops both watches, so the 7 s after it add
    // nothing.
    EXPECT_EQ(playData.LevelPlaytime(), 15000);
    EXPECT_EQ(playData.TotalPlaytime(), 15000);
    TarvixEvent::OnLevelStarted(2, 0);
    Advance(4s);
    // After a completed level the next start sets the level watch back to zero, while the total
    // goes on from 15000 to 19000.
    EXPECT_EQ(playData.LevelPlaytime(), 4000);
    EXPECT_EQ(playData.TotalPlaytime(), 19000);
    EXPECT_TRUE(log.Contains("[TarvixSDK] Level Play Data Stop Watch Stopped. ElapsedMs:10000"));
    EXPECT_TRUE(log.Contains("[TarvixSDK] Total Play Data Stop Watch Continuing. ElapsedMs:10000"));
}

TEST_F(AnalyticsControllerTest, AnAdBeforeTheFirstSessionOnlyStopsTheWatches) {
    TarvixEvent::OnLevelStarted(1, 0);
    Advance(4s);
    EXPECT_NO_THROW(TarvixEvent::OnAdStarted());
    Advance(6s);
    EXPECT_NO_THROW(TarvixEvent::OnAdEnded());
    // Only the 4 s before the ad count, as the watches stop for an ad even when there is no
    // session to pause.
    EXPECT_EQ(TarvixAnalyticsController::GetPlayData().LevelPlaytime(), 4000);

    TarvixAnalyticsController controller;
    controller.Init();
    // The ad's pause and continue were not held for later, unlike an event reported before Init,
    // so the new session begins unpaused.
    EXPECT_TRUE(FirebaseEventsNamed("SDKSession_Pause").empty());
    EXPECT_TRUE(FirebaseEventsNamed("SDKSession_Continue").empty());
    EXPECT_FALSE(TarvixAnalyticsController::CurrentSession()->IsPaused());
}

TEST_F(AnalyticsControllerTest, AfterDisposeFirebaseEventsWaitAgain) {
    TarvixAnalyticsController controller;
    controller.Init();
    controller.Dispose();
    TarvixEvent::SendCustomEvent("Shop_Open", {});
    EXPECT_TRUE(FirebaseEventsNamed("Shop_Open").empty());
    EXPECT_TRUE(controller.IsInitialized()) << "the controller stays initialised after Dispose";
}

}  // namespace
}  // namespace analyticstest
