/*
 * Drives analytics from the game's event calls to the events a local platform server has stored,
 * and checks which arrive, in what order and with what data. Events go in through TarvixEvent,
 * pass the analytics worker and the platform client, and are read back from the server by name,
 * while log lines cover steps the server does not see. Delivery spans frames and threads, so a
 * test waits with RunUntil or Arrives before it reads. The timeout fixtures install a client on a
 * fast clock before the SDK starts, so limits of many seconds can be tested quickly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/DreltAnalytic.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/public/TarvixStartup.h"
#include "tests/sdk/analytics/FastClock.h"
#include "tests/sdk/core/SdkStartupFixture.h"

namespace analyticstest {
namespace {

using namespace std::chrono_literals;
using devworld::Fault;
using Drelt::Platform::DreltPlatformClient;
using Drelt::Platform::TKClient::AnalyticsEvent;
using Tarvix::TarvixAnalyticsController;
using Tarvix::TarvixController;
using Tarvix::TarvixEvent;

// The keys expected on a stored event besides its caller's own. Tests use the list both to check
// presence and to work out sizes, so a key added to the platform events must be added here too.
const std::vector<std::string> kPredefinedKeys = {"owner_address", "scholar_address",  "selected_nft_id",
                                                  "nft_rewardable", "nft_token_address", "play_time",
                                                  "level_play_time", "level_replay_id"};

// The SDK against the devworld's platform server, as the app starts it.
class PlatformAnalyticsTest : public sdktest::SdkStartupFixture {
protected:
    // The token address has to be set before StartSdk; the level-up test expects this exact text
    // back in the event data.
    void SetUp() override {
        SdkStartupFixture::SetUp();
        engine::Application::SetInternetReachable(true);
        engine::Settings::Set("tarvix.nft_token_address", "0x00000000000000000000000000000000000000c0");
    }

    // Filters a copy of the server's events, so the server's list is untouched and the remaining
    // events keep their stored order. An unknown name gives an empty vector; wait for arrival or
    // check the size before calling front().
    std::vector<AnalyticsEvent> Stored(const std::string& name) const {
        auto events = server->StoredEvents();
        std::erase_if(events, [&](const AnalyticsEvent& event) { return event.name != name; });
        return events;
    }

    // Runs frames until the server holds an event of that name.
    bool Arrives(const std::string& name) {
        return RunUntil([&] { return !Stored(name).empty(); });
    }

    // Returns void because gtest's ASSERT macros need that. Events reported before this call
    // belong to the time before login, which some tests rely on.
    void StartSdk() {
        StartApp();
        ASSERT_TRUE(RunUntil([] { return TarvixController::IsSdkInitialized(); }));
    }

    // Throws when the key is absent or its text does not start with a number, which gtest reports
    // as a failed test.
    static long long Number(const AnalyticsEvent& event, const std::string& key) { return std::stoll(event.data.at(key)); }
};

TEST_F(PlatformAnalyticsTest, ALevelStartReportedBeforeLoginArrivesBeforeTheSessionStartWithItsId) {
    TarvixEvent::OnLevelStarted(1, 0);
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));

    // Exactly two events are expected, so the early level start is neither lost nor doubled, and
    // its place at index 0 shows that it was not overtaken by the session start.
    const auto events = server->StoredEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Level_Start");
    EXPECT_EQ(events[1].name, "SDKSession_Start");
    const std::int64_t sessionId = TarvixAnalyticsController::CurrentSession()->Id();
    EXPECT_EQ(events[0].gameSessionID, sessionId) << "stamped when handed over, not when made";
    EXPECT_EQ(events[1].gameSessionID, sessionId);
    EXPECT_EQ(events[1].data.at("session_id"), std::to_string(sessionId));
    EXPECT_EQ(events[0].data.at("level"), "1");
}

TEST_F(PlatformAnalyticsTest, ALevelUpSendsTheCompletedAndTheNextLevelWithThePredefinedParameters) {
    StartSdk();
    TarvixEvent::OnLevelStarted(1, 0);
    // Gives the first level a known minimum length: a completion reported after this pause must
    // carry a level_play_time of at least 300.
    std::this_thread::sleep_for(300ms);
    // The game's level-up: the old level completed, the next one started, score 0.
    TarvixEvent::OnLevelCompleted(1, 0);
    TarvixEvent::OnLevelStarted(2, 0);
    // Both counts must be reached before the lists are read, since the code below indexes
    // starts[0] and starts[1] and takes front() of the completions.
    ASSERT_TRUE(RunUntil([&] { return Stored("Level_Start").size() == 2 && Stored("Level_Completed").size() == 1; }));

    const auto starts = Stored("Level_Start");
    const AnalyticsEvent completed = Stored("Level_Completed").front();
    // Picks the two starts by their level value and not by position. If starts[0] holds level "2",
    // next is starts[0] and first is starts[1]; in the other order the two swap.
    const AnalyticsEvent& next = starts[0].data.at("level") == "2" ? starts[0] : starts[1];
    const AnalyticsEvent& first = starts[0].data.at("level") == "1" ? starts[0] : starts[1];
    for (const AnalyticsEvent* event : {&first, &completed, &next}) {
        for (const auto& key : kPredefinedKeys) {
            EXPECT_TRUE(event->data.contains(key)) << event->name << " lacks " << key;
        }
        // The size check catches extra keys that the loop above would miss: 8 predefined keys plus
        // level and score make 10.
        EXPECT_EQ(event->data.size(), kPredefinedKeys.size() + 2) << event->name;
        EXPECT_EQ(event->data.at("nft_token_address"), "0x00000000000000000000000000000000000000c0");
        EXPECT_EQ(event->data.at("nft_rewardable"), "False");
        EXPECT_EQ(event->data.at("selected_nft_id"), "");
        EXPECT_EQ(event->replay_id.size(), 36u);
        EXPECT_FALSE(event->isOffline);
    }
    EXPECT_EQ(completed.data.at("level"), "1");
    EXPECT_EQ(completed.data.at("score"), "0");
    EXPECT_GE(Number(completed, "level_play_time"), 300);
    EXPECT_LT(Number(completed, "level_play_time"), 60000);
    // The stopwatches are read one after the other, a millisecond may pass in between.
    EXPECT_NEAR(Number(completed, "play_time"), Number(completed, "level_play_time"), 10) << "one level played so far";
    EXPECT_LT(Number(next, "level_play_time"), 100) << "a level starts at about 0";
    // The total play time runs on across the level change while the level's own time starts over.
    // With a first level of 300 ms, next would show a play_time near 300 and a level_play_time
    // near 0.
    EXPECT_NEAR(Number(next, "play_time"), Number(completed, "play_time"), 10);
    // A level's start and completion share one level_replay_id and the next level gets a new one,
    // whereas replay_id differs between the completion and the start that follows it.
    EXPECT_EQ(completed.data.at("level_replay_id"), first.data.at("level_replay_id"));
    EXPECT_NE(next.data.at("level_replay_id"), completed.data.at("level_replay_id"));
    EXPECT_NE(completed.replay_id, next.replay_id);
}

TEST_F(PlatformAnalyticsTest, AnEventMadeOfflineStaysOfflineWhenSentLater) {
    // Reachability is off just while this event is made and back on before the SDK starts, so a
    // flag taken at sending time would read online and fail the test.
    engine::Application::SetInternetReachable(false);
    TarvixEvent::SendCustomEvent("Made_Offline", {});
    engine::Application::SetInternetReachable(true);
    StartSdk();
    TarvixEvent::SendCustomEvent("Made_Online", {});
    ASSERT_TRUE(Arrives("Made_Online"));

    ASSERT_EQ(Stored("Made_Offline").size(), 1u);
    EXPECT_TRUE(Stored("Made_Offline").front().isOffline);
    EXPECT_FALSE(Stored("Made_Online").front().isOffline);
}

TEST_F(PlatformAnalyticsTest, ACallersPlayTimeWinsWithAWarning) {
    StartSdk();
    // No level has been started, so the SDK's own play time is 0. That is the value the expected
    // message names, while the stored event keeps the caller's 12345.
    TarvixEvent::SendCustomEvent("Timed_By_Game", {{"play_time", "12345"}});
    ASSERT_TRUE(Arrives("Timed_By_Game"));

    EXPECT_EQ(Stored("Timed_By_Game").front().data.at("play_time"), "12345");
    EXPECT_TRUE(log.Contains("[TarvixSDK]|[Extensions] key:play_time already exist with the value:0, not adding"));
}

// Events travel to the worker in records that are filled again for later events.
TEST_F(PlatformAnalyticsTest, AnEventCarriesOnlyItsOwnParametersWhateverTheEventBeforeItCarried) {
    StartSdk();
    TarvixEvent::CustomEventParameters wide;
    for (const char* name : {"first", "second", "third", "fourth", "fifth", "sixth"}) {
        wide.emplace_back(name, std::string(name) + " value, long enough to need room of its own");
    }
    TarvixEvent::SendCustomEvent("Wide", wide);
    // Lets the worker finish with the wide event before the narrow one is reported, so the narrow
    // one can be given a record that has already held six parameters.
    Tarvix::TKAnalyticsWorker::Flush();
    TarvixEvent::SendCustomEvent("Narrow", {{"second", "2"}});
    ASSERT_TRUE(Arrives("Narrow"));

    // Works by subtraction on a copy: each predefined key must be there to erase, and what remains
    // must be the caller's single pair. A value left over from the wide event, such as "first",
    // would show up here.
    std::map<std::string, std::string> own = Stored("Narrow").front().data;
    for (const std::string& key : kPredefinedKeys) {
        EXPECT_EQ(own.erase(key), 1u) << key;
    }
    EXPECT_EQ(own, (std::map<std::string, std::string>{{"second", "2"}}));
    EXPECT_EQ(Stored("Wide").front().data.at("sixth"), "sixth value, long enough to need room of its own");
}

TEST_F(PlatformAnalyticsTest, AWalletConnectionReachesThePlatformAsTheScholarAddress) {
    StartSdk();
    const std::string address = "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed";
    // The address has to be in the wallet data before Connected is called, because the connection
    // event that follows carries it.
    TarvixController::GetWalletData().WalletAddress = address;
    TarvixController::Connected(true);
    ASSERT_TRUE(Arrives("Wallet_Connected"));

    const AnalyticsEvent connected = Stored("Wallet_Connected").front();
    EXPECT_EQ(connected.data.at("scholar_address"), address);
    EXPECT_FALSE(connected.data.contains("wallet_address"));
}

TEST_F(PlatformAnalyticsTest, AfterDisposeEventsStayQueuedAndNothingIsHandedOver) {
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));
    // A temporary controller is enough to dispose of the analytics, as the state concerned is
    // shared and not held by one instance.
    TarvixAnalyticsController().Dispose();

    TarvixEvent::SendCustomEvent("After_Dispose", {});
    std::this_thread::sleep_for(200ms);
    // The condition is never true, so RunUntil uses up its whole limit. This gives a wrongly sent
    // event time to arrive before the checks that it did not.
    RunUntil([] { return false; }, 20);

    EXPECT_TRUE(Stored("After_Dispose").empty());
    EXPECT_FALSE(log.Contains("Sending An Event With Name:After_Dispose"));
    EXPECT_TRUE(log.Contains(
        "[TarvixSDK]|[DreltAnalytic] Tarvix SDK is not initialized yet, storing events to send when SDK initializes"));
}

// The app ends the SDK right after its quit hooks; the session's end is answered before the client closes.
TEST_F(PlatformAnalyticsTest, AtQuitTheSessionEndIsAnsweredBeforeTheClientIsClosed) {
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));
    // Injected once the session start has arrived, so the single delay falls on a later batch,
    // here the one with the session's end.
    server->InjectFault("trackEvents", Fault::DelayFor(300ms), 1);

    // The quit hooks produce the session-end event, so they must run before ShutDown closes the
    // client. The check afterwards does not wait: the event has to be stored by the time ShutDown
    // returns.
    engine::SceneManager::BroadcastApplicationQuit();
    Tarvix::ShutDown();

    ASSERT_EQ(Stored("SDKSession_End").size(), 1u);
    EXPECT_EQ(Stored("SDKSession_End").front().gameSessionID, TarvixAnalyticsController::CurrentSession()->Id());
    EXPECT_FALSE(log.Contains("still unanswered"));
}

// The SDK's analytics worker lives from its start to its shut-down: an event reported in between
// two runs of the SDK in one process is kept, not worked on, until the next start's worker
// delivers it with that run's session.
TEST_F(PlatformAnalyticsTest, AnEventReportedAfterShutDownWaitsForTheWorkerOfTheNextStart) {
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));
    Tarvix::ShutDown();
    ASSERT_EQ(Tarvix::TKAnalyticsWorker::Current(), nullptr);
    // The baseline for a second check. A worker that handled the event without a ready SDK would
    // log this line again, so an unchanged count shows that the event was not processed at all.
    const std::size_t storedBefore =
        log.Count("[TarvixSDK]|[DreltAnalytic] Tarvix SDK is not initialized yet, storing events");

    TarvixEvent::SendCustomEvent("Between_Runs", {});
    std::atomic<bool> ran{false};
    // The posted action holds a reference to ran and is run by the next start's worker, so ran
    // must live beyond StartSdk below.
    Tarvix::TKAnalyticsWorker::Post([&] { ran = true; });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(ran) << "nothing runs after shut-down";
    EXPECT_EQ(log.Count("[TarvixSDK]|[DreltAnalytic] Tarvix SDK is not initialized yet, storing events"), storedBefore);

    StartSdk();
    ASSERT_NE(Tarvix::TKAnalyticsWorker::Current(), nullptr);
    ASSERT_TRUE(Arrives("Between_Runs"));
    EXPECT_TRUE(ran);
    // One session start comes from each of the two runs. Waiting for the second makes sure
    // CurrentSession below is compared with the new run's session.
    ASSERT_TRUE(RunUntil([&] { return Stored("SDKSession_Start").size() == 2; }));
    EXPECT_EQ(Stored("Between_Runs").front().gameSessionID, TarvixAnalyticsController::CurrentSession()->Id());
    EXPECT_EQ(log.Count("Sending An Event With Name:Between_Runs"), 1u);
}

// The platform client runs on a fast clock, so its 30-second timeouts pass in well under a second.
class TimedOutBatchTest : public PlatformAnalyticsTest {
protected:
    // The client must be fully set up before StartSdk, in this order: server address,
    // initialization with the fast clock, then the transport. The wait at the end ensures that the
    // SDK's start-up meets a client that is ready.
    void SetUp() override {
        PlatformAnalyticsTest::SetUp();
        DreltPlatformClient::SetServer(server->HostName(), server->CaFile());
        DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, false,
                                        &DreltPlatformClient::CreateHttpServiceClient, fastClock);
        DreltPlatformClient::OpenTransport();
        ASSERT_TRUE(WaitFor([] { return DreltPlatformClient::Initialized(); }));
    }

    // Declared before the client, which runs on it until it is destroyed.
    FastClock fastClock;
    // The SDK's start-up finds it installed and keeps it.
    DreltPlatformClient::Installed platformClient;
};

// The client keeps and retries a failed batch, so its events are not queued again beside it.
TEST_F(TimedOutBatchTest, ABatchThatTimesOutTwiceIsRetriedByTheClientAloneAndArrivesOnce) {
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));
    // On the fast clock the client's 30 seconds are over long before 3 real seconds have passed,
    // so both delayed sends time out and the third attempt is the first that can succeed.
    server->InjectFault("trackEvents", Fault::DelayFor(3s), 2);

    TarvixEvent::SendCustomEvent("Slow_Batch", {});
    ASSERT_TRUE(RunUntil([&] { return log.Count("Analytic event/s Request Failed with Status:FailedUnknown") == 2; }));
    ASSERT_TRUE(Arrives("Slow_Batch")) << "the client's own retry gets through";
    TarvixEvent::SendCustomEvent("After_Retries", {});
    ASSERT_TRUE(Arrives("After_Retries"));
    // The removal of this later event is awaited so that the log lines about the slow batch are
    // complete before they are counted.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Removing analytic event with name:After_Retries"); }));

    EXPECT_EQ(log.Count("TrackAnalyticsEventsRequestHandler is timed out at:"), 2u);
    EXPECT_EQ(log.Count("re-enqueuing those events"), 0u);
    EXPECT_EQ(log.Count("Sending An Event With Name:Slow_Batch"), 1u) << "handed over once, however often it is retried";
    EXPECT_EQ(log.Count("Removing analytic event with name:Slow_Batch"), 1u);
    ASSERT_EQ(Stored("Slow_Batch").size(), 1u);
    EXPECT_EQ(Stored("Slow_Batch").front().data.at("play_time"), "0");
}

// A batch the server refuses as invalid is dropped by the client; its events come back to the
// sink's queue and go out with the next event.
TEST_F(TimedOutBatchTest, ABatchRefusedAsInvalidIsQueuedAgainAndSentWithTheNextEvent) {
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));
    server->InjectFault("trackEvents", Fault::ServiceErrorWith(Drelt::Platform::TKClient::ErrorCode::InvalidCredentials), 1);

    TarvixEvent::SendCustomEvent("Refused_Once", {});
    // Waiting for the event to be back in the queue comes first. Otherwise the next event could
    // leave without it and the test would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("re-enqueuing those events to send them again later. name:Refused_Once"); }));
    TarvixEvent::SendCustomEvent("Carries_It", {});
    ASSERT_TRUE(Arrives("Carries_It"));

    // The refused event rides along with Carries_It, and a single stored copy shows that the
    // refusal and the second send did not double it.
    ASSERT_EQ(Stored("Refused_Once").size(), 1u);
    EXPECT_EQ(log.Count("Analytic event/s Request Failed with Status:FailedInvalidData"), 1u);
}

// The client's close after the session's end waits for unanswered batches on the client's clock, and
// no longer than its limit, whether the server stalls or is gone.
struct UnreachableCase {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters,
    // digits or underscores.
    const char* name;
    bool serverStopped;
};

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class UnreachablePlatformTest : public TimedOutBatchTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachablePlatformTest, TheCloseAfterTheSessionEndWaitsWithinItsLimit) {
    StartSdk();
    ASSERT_TRUE(Arrives("SDKSession_Start"));
    if (GetParam().serverStopped) {
        server->Stop();
    } else {
        server->InjectFault("trackEvents", Fault::DelayFor(3s), 1);
    }
    TarvixEvent::SendCustomEvent("Unanswered", {});
    TarvixAnalyticsController().OnApplicationQuit();

    // Measured on the clock the client waits on. Real time would be far shorter and could not be
    // compared with EndWaitLimit.
    const auto start = fastClock.Now();
    Tarvix::ShutDown();
    const auto waited = fastClock.Now() - start;

    // Well below the client's 30-second timeout, which would end an unbounded wait.
    EXPECT_LT(waited, Tarvix::DreltAnalytic::EndWaitLimit + 3s);
    // The lower bound holds for the stalled server alone, since a stopped one may let the batch
    // fail early. The message names 2000 ms, so a stalled wait should last between 2 and 5 seconds
    // of client time.
    if (!GetParam().serverStopped) {
        EXPECT_GE(waited, Tarvix::DreltAnalytic::EndWaitLimit) << "a stalled batch is waited for";
        EXPECT_TRUE(log.Contains("analytics batch(es) still unanswered after 2000 ms"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreachablePlatformTest,
                         ::testing::Values(UnreachableCase{"Stalled", false}, UnreachableCase{"Stopped", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace analyticstest
