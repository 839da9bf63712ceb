/*
 * Drives the static DreltPlatformClient from outside. A test scripts replies on the fixture's
 * service, queues requests through the client, moves the manual clock with RunUntil or RunSteps,
 * and then compares recorded calls, raised events, waits and log text. Replies are scripted ahead
 * of the step that consumes them and are used up in order, one per call. The two
 * InstalledPlatformClientTest cases do without the fixture and create their own Installed object,
 * because they test how the client appears and ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"
#include "tests/platform/client/PlatformClientFixture.h"

namespace platformtest {
namespace {

using namespace std::chrono_literals;

using DreltPlatformClientTest = PlatformClientFixture;

// Reads the batches as they are now, not as they were when returned. A batch that came back with 6
// events and was topped up later reports 10 here, which the tests below depend on.
std::vector<std::size_t> BatchSizes(const std::vector<DreltPlatformClient::TrackHandlerPointer>& batches) {
    std::vector<std::size_t> sizes;
    for (const auto& batch : batches) sizes.push_back(batch->AnalyticsEvents().size());
    return sizes;
}

// Retry waits are read back from the clock. The one-second floor keeps the loops' shorter poll
// waits out of the list, and the cast drops fractions, so a wait of 1.5 s would show as 1 s.
std::vector<std::chrono::seconds> RetryDelays() {
    std::vector<std::chrono::seconds> delays;
    for (const auto wait : Clock().LoopWaitsOfAtLeast(1s)) {
        delays.push_back(std::chrono::duration_cast<std::chrono::seconds>(wait));
    }
    return delays;
}

TEST_F(DreltPlatformClientTest, TrackAnalyticsEventFillsWaitingBatchesBeforeMakingNewOnes) {
    auto first = MakeEvents(25, "a");
    // With at most 10 events to a batch, 25 split into 10, 10 and a rest of 5. The test never logs
    // in, so nothing is sent and the last batch is still waiting when more events come.
    EXPECT_EQ(BatchSizes(DreltPlatformClient::TrackAnalyticsEvent(first)), (std::vector<std::size_t>{10, 10, 5}));
    // Accepted events are moved out of the caller's vector. An empty vector means that the client
    // took them over.
    EXPECT_TRUE(first.empty());

    // The 5-event batch takes 5 more; a batch of exactly 10 is not split.
    auto second = MakeEvents(15, "b");
    const auto created = DreltPlatformClient::TrackAnalyticsEvent(second);
    EXPECT_EQ(BatchSizes(created), (std::vector<std::size_t>{10}));
    // b-0 to b-4 went into the waiting batch, so the new one starts at index 5 and the order of
    // the events is kept.
    EXPECT_EQ(created.at(0)->AnalyticsEvents().front().replay_id, "b-5");
}

TEST_F(DreltPlatformClientTest, SevenEventsTopUpAWaitingBatchOfSix) {
    auto six = MakeEvents(6, "a");
    const auto queued = DreltPlatformClient::TrackAnalyticsEvent(six);
    auto seven = MakeEvents(7, "b");
    const auto created = DreltPlatformClient::TrackAnalyticsEvent(seven);

    // The call returns newly made batches, so a top-up has to be read through the handle from the
    // first call: 6 + 4 = 10, the last of them b-3. The remaining b-4 to b-6 form a new batch of
    // 3.
    EXPECT_EQ(BatchSizes(queued), (std::vector<std::size_t>{10}));
    EXPECT_EQ(queued.at(0)->AnalyticsEvents().back().replay_id, "b-3");
    ASSERT_EQ(BatchSizes(created), (std::vector<std::size_t>{3}));
    EXPECT_EQ(created.at(0)->AnalyticsEvents().front().replay_id, "b-4");
}

TEST_F(DreltPlatformClientTest, BatchBeingSentTakesNoEvents) {
    LogIn();
    Gate reply;
    // The reply blocks on the gate inside the call, which keeps the batch in the state of being
    // sent while the test adds more events.
    service->ScriptTrackEvents([&](engine::CancellationToken) {
        reply.Wait();
        return true;
    });
    auto three = MakeEvents(3, "a");
    const auto sending = DreltPlatformClient::TrackAnalyticsEvent(three);
    // The test must see the call arrive before it adds events. Until then the batch of 3 could
    // still be waiting and would rightly take the next two.
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("trackEvents").size() == 1; }));

    auto two = MakeEvents(2, "b");
    const auto created = DreltPlatformClient::TrackAnalyticsEvent(two);
    // Calls go out one at a time, so the second batch cannot be sent until the gate lets the first
    // call return.
    reply.Open();
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("trackEvents").size() == 2; }));

    EXPECT_EQ(BatchSizes(sending), (std::vector<std::size_t>{3}));
    EXPECT_EQ(BatchSizes(created), (std::vector<std::size_t>{2}));
    EXPECT_EQ(service->CallsOf("trackEvents").at(0).events.size(), 3u);
    EXPECT_EQ(service->CallsOf("trackEvents").at(1).events.at(0).replay_id, "b-0");
}

TEST_F(DreltPlatformClientTest, RetryDelaysDoubleUpToSixteenSecondsAndResetAfterSuccess) {
    LogIn();
    for (int i = 0; i < 6; ++i) {
        service->ScriptTrackEvents([](engine::CancellationToken) -> bool { ThrowTransportError(); });
    }
    service->ScriptTrackEvents([](engine::CancellationToken) { return true; });
    // A reply of false counts as a failure just as an exception does, and it is reported with the
    // same FailedUnknown status.
    service->ScriptTrackEvents([](engine::CancellationToken) { return false; });
    Recorded<RequestStatus> failures;
    // Subscribed after LogIn, so that the successes of opening the transport and logging in are
    // not counted. Atomic because the client's loops raise the event while the test thread polls
    // the number.
    std::atomic<int> successes = 0;
    DreltPlatformClient::RequestFailedEvent.Subscribe(
        [&](const DreltPlatformClient::HandlerPointer& handler) { failures.Add(handler->Status()); });
    DreltPlatformClient::RequestSucceededEvent.Subscribe(
        [&](const DreltPlatformClient::HandlerPointer&) { ++successes; });

    // 20 events make two batches. The first meets the six errors and then succeeds; the second
    // meets the false reply and then succeeds on an unscripted call.
    auto events = MakeEvents(20);
    DreltPlatformClient::TrackAnalyticsEvent(events);
    ASSERT_TRUE(RunUntil([&] { return successes == 2; }));

    // The first batch waits 1, 2, 4, 8, 16 and again 16 s, since doubling stops at 16. Its success
    // resets the delay, so the single failure of the second batch waits 1 s.
    EXPECT_EQ(RetryDelays(), (std::vector<std::chrono::seconds>{1s, 2s, 4s, 8s, 16s, 16s, 1s}));
    // 6 errors + 1 success for the first batch, 1 false + 1 success for the second: 9 calls, 7 of
    // them failures.
    EXPECT_EQ(service->CallsOf("trackEvents").size(), 9u);
    EXPECT_EQ(failures.Items(), std::vector<RequestStatus>(7, RequestStatus::FailedUnknown));
}

TEST_F(DreltPlatformClientTest, InvalidDataHeadIsDroppedAndTheNextSentWithoutDelay) {
    LogIn();
    // Two replies for the same balance request: the transport error keeps it at the head for a
    // retry, and the InvalidCredentials error on that retry makes the client drop it.
    service->ScriptTokenBalance([](engine::CancellationToken) -> TKClient::TokenBalance { ThrowTransportError(); });
    service->ScriptTokenBalance([](engine::CancellationToken) -> TKClient::TokenBalance {
        ThrowServiceError(TKClient::ErrorCode::InvalidCredentials);
    });
    service->ScriptRewardingWindow(
        [](engine::CancellationToken) -> TKClient::RewardingWindow { ThrowTransportError(); });
    std::atomic<int> successes = 0;
    DreltPlatformClient::RequestSucceededEvent.Subscribe(
        [&](const DreltPlatformClient::HandlerPointer&) { ++successes; });

    DreltPlatformClient::GetTokenBalances("0xwallet", "nft-1");
    DreltPlatformClient::GetRewardingWindow("nft-2");
    // One success is all that can come: the balance request is dropped without a success event,
    // and the window request succeeds on its second call.
    ASSERT_TRUE(RunUntil([&] { return successes == 1; }));

    // The unknown failure waits 1 s; the dropped head adds no wait; the counter is not reset by
    // the drop, so the next failure waits 2 s.
    EXPECT_EQ(RetryDelays(), (std::vector<std::chrono::seconds>{1s, 2s}));
    // The first failure and its retry make two balance calls; the window request also fails once
    // and is repeated, which makes two more.
    EXPECT_EQ(service->CallsOf("getTokenBalance").size(), 2u);
    EXPECT_EQ(service->CallsOf("getRewardingWindow").size(), 2u);
    EXPECT_TRUE(log.Contains("Request Failed Due To Invalid Data"));
}

TEST_F(DreltPlatformClientTest, ExpiredSessionHoldsTheQueueUntilTheNextLogin) {
    LogIn();
    service->ScriptRewardingWindow([](engine::CancellationToken) -> TKClient::RewardingWindow {
        ThrowServiceError(TKClient::ErrorCode::InvalidSession);
    });
    Recorded<RequestStatus> failures;
    DreltPlatformClient::RequestFailedEvent.Subscribe(
        [&](const DreltPlatformClient::HandlerPointer& handler) { failures.Add(handler->Status()); });

    DreltPlatformClient::GetRewardingWindow("nft-1");
    ASSERT_TRUE(RunUntil([&] { return failures.Size() == 1; }));
    EXPECT_EQ(failures.Items(), std::vector<RequestStatus>{RequestStatus::FailedSessionExpired});
    // An absence cannot be waited for, so the test lets 100 poll intervals pass. A client that
    // simply retried after its delay would have sent the request again, and the count below would
    // be higher than 1.
    RunSteps(100);
    EXPECT_EQ(service->CallsOf("getRewardingWindow").size(), 1u);

    // Scripted after LogIn, so it answers the second login and not the first. The different
    // session ID is what lets the test tell the two sessions apart.
    service->ScriptLogin([](engine::CancellationToken) {
        auto response = ScriptedServiceClient::DefaultLoginResponse();
        response.__set_sessionID("session-2");
        return response;
    });
    DreltPlatformClient::Login(MakeLoginRequest());
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("getRewardingWindow").size() == 2; }));
    // The request was queued under the first session but carries session-2, so the session is read
    // when a call is sent, not when it is queued.
    EXPECT_EQ(service->CallsOf("getRewardingWindow").at(1).sessionId, "session-2");
    // The expired session costs one ordinary 1 s retry wait. Holding the queue afterwards adds no
    // further waits of that length.
    EXPECT_EQ(RetryDelays(), std::vector<std::chrono::seconds>{1s});
}

TEST_F(DreltPlatformClientTest, ServerTimeFollowsTheClockOfTheLastLogin) {
    using std::chrono::system_clock;
    // Before any login the offset is zero, so server time is the system time. The bounds of 1 s
    // leave room for the time that passes between the two readings.
    EXPECT_LT(std::chrono::abs(DreltPlatformClient::ServerTime() - system_clock::now()), 1s);
    // The server claims to be one hour ahead. The time is taken inside the reply, so it is fresh
    // at the moment of the login.
    service->ScriptLogin([](engine::CancellationToken) {
        auto response = ScriptedServiceClient::DefaultLoginResponse();
        response.__set_serverTime(
            Drelt::Platform::DreltPlatformUtils::ToUnixTimeMilliseconds(system_clock::now() + 1h));
        return response;
    });
    Recorded<system_clock::duration> seenAtLogin;
    DreltPlatformClient::LoginSuccessfulEvent.Subscribe(
        [&] { seenAtLogin.Add(DreltPlatformClient::ServerTime() - system_clock::now()); });

    LogIn();

    ASSERT_EQ(seenAtLogin.Size(), 1u);
    EXPECT_LT(std::chrono::abs(seenAtLogin.Items()[0]), 1s);  // the event comes before the offset changes
    EXPECT_LT(std::chrono::abs(DreltPlatformClient::ServerTime() - (system_clock::now() + 1h)), 1s);
    // The logged delta is local time minus server time, hence negative for a server that is ahead.
    // The few moments between building the reply and computing the delta shrink it to something
    // like -00:59:59.99; it reads -01:00:00 if no measurable time passed.
    EXPECT_TRUE(log.Contains("Delta Time: -00:59:5") || log.Contains("Delta Time: -01:00:00"));
}

TEST_F(DreltPlatformClientTest, LoginSuccessComesBeforeTheRequestEvent) {
    Recorded<std::string> order;
    DreltPlatformClient::LoginSuccessfulEvent.Subscribe([&] { order.Add("LoginSuccessful"); });
    DreltPlatformClient::RequestSucceededEvent.Subscribe([&](const DreltPlatformClient::HandlerPointer& handler) {
        order.Add("RequestSucceeded " + handler->ToString());
    });

    // The subscriptions come before LogIn, so the success of opening the transport is recorded
    // too, as the first entry.
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return order.Size() == 3; }));
    EXPECT_EQ(order.Items(),
              (std::vector<std::string>{"RequestSucceeded Drelt.Platform.RequestHandlers.OpenTransportRequestHandler",
                                        "LoginSuccessful",
                                        "RequestSucceeded Drelt.Platform.RequestHandlers.LoginRequestHandler"}));
}

// The SDK asks again from the failure's own notification, while the failed head is still queued.
TEST_F(DreltPlatformClientTest, ARetryAskedForFromAFailedAttemptIsQueuedBehindIt) {
    // One failure is scripted for each of the two requests; the second attempt gets the service's
    // default reply and succeeds.
    service->ScriptOpenTransport([](engine::CancellationToken) { ThrowTransportError(); });
    service->ScriptLogin([](engine::CancellationToken) -> TKClient::LoginResponse {
        ThrowServiceError(TKClient::ErrorCode::UnknownError);
    });
    // This runs inside the notification, with the failed request still in the queue. If the client
    // treated that request as one already waiting, it would drop the new one as a duplicate, as it
    // does in SecondLoginWhileOneIsQueuedIsDropped, and the test would time out.
    DreltPlatformClient::OpenTransportCompletedEvent.Subscribe([](bool success) {
        if (!success) DreltPlatformClient::OpenTransport();
    });
    DreltPlatformClient::LoginFailedEvent.Subscribe(
        [](RequestStatus) { DreltPlatformClient::Login(MakeLoginRequest("retry")); });

    DreltPlatformClient::OpenTransport();
    ASSERT_TRUE(RunUntil([] { return DreltPlatformClient::Initialized(); }, 1));
    DreltPlatformClient::Login(MakeLoginRequest("first"));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Logged In Completed"); }, 1));

    // Two calls are the failed one and the one asked for by the subscriber, so the client adds no
    // attempt of its own.
    EXPECT_EQ(service->CallsOf("OpenTransport").size(), 2u);
    const auto logins = service->CallsOf("login");
    ASSERT_EQ(logins.size(), 2u);
    // The key shows that the second call is the subscriber's request and not a repeat of "first".
    EXPECT_EQ(logins[1].loginRequest.apiKey, "retry");
}

TEST_F(DreltPlatformClientTest, SecondLoginWhileOneIsQueuedIsDropped) {
    // SetUp left the main loop asleep and the clock has not moved since, so the first login is
    // still queued when the second arrives.
    DreltPlatformClient::Login(MakeLoginRequest("first"));
    DreltPlatformClient::Login(MakeLoginRequest("second"));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Logged In Completed"); }, 1));
    // Ten further steps give a wrongly kept second login the chance to go out before the calls are
    // counted.
    RunSteps(10, 1);
    const auto logins = service->CallsOf("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].loginRequest.apiKey, "first");
}

TEST_F(DreltPlatformClientTest, ThrowingSubscribersAreLoggedAndTheLoopsGoOn) {
    DreltPlatformClient::LoginSuccessfulEvent.Subscribe([] { throw std::runtime_error("subscriber broke"); });
    DreltPlatformClient::RequestFailedEvent.Subscribe(
        [](const DreltPlatformClient::HandlerPointer&) { throw std::runtime_error("subscriber broke"); });
    std::atomic<int> successes = 0;
    DreltPlatformClient::RequestSucceededEvent.Subscribe(
        [&](const DreltPlatformClient::HandlerPointer&) { ++successes; });
    service->ScriptRewardingWindow(
        [](engine::CancellationToken) -> TKClient::RewardingWindow { ThrowTransportError(); });

    // LogIn waits for the RequestSucceeded event of the login. That it returns in good time
    // already shows that the throwing LoginSuccessful subscriber does not suppress the event after
    // it.
    LogIn();
    DreltPlatformClient::GetRewardingWindow("nft-1");
    ASSERT_TRUE(RunUntil([&] { return successes == 3; }));  // open transport, login, then the retried request

    EXPECT_EQ(service->CallsOf("getRewardingWindow").size(), 2u);
    // The log line names the event, the exception type and its message, which is what a maintainer
    // needs to find the faulty subscriber.
    EXPECT_TRUE(log.Contains("A subscriber of LoginSuccessfulEvent failed: std::runtime_error: subscriber broke"));
    EXPECT_TRUE(log.Contains("A subscriber of RequestFailedEvent failed"));
}

TEST_F(DreltPlatformClientTest, CallsWaitForTheCallInFlight) {
    LogIn();
    Gate reply;
    service->ScriptRewardingWindow([&](engine::CancellationToken) {
        reply.Wait();
        TKClient::RewardingWindow window;
        window.__set_secs(5);
        return window;
    });
    DreltPlatformClient::GetRewardingWindow("nft-1");
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("getRewardingWindow").size() == 1; }));

    DreltPlatformClient::Login(MakeLoginRequest("again"));
    // LogIn wrote this line once, so a count of 2 marks the second attempt. It is written before
    // the login waits for the running call. One sleeping loop must suffice here, because the other
    // is held inside the call and does not sleep on the clock.
    ASSERT_TRUE(RunUntil([&] { return log.Count("[LOGIN] Attempting Login.") == 2; }, 1));
    // A real pause, not a clock step: it gives a login that failed to wait enough time to reach
    // the service and raise the count below.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(service->CallsOf("login").size(), 1u);
    reply.Open();
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("login").size() == 2; }, 1));
    EXPECT_FALSE(service->Overlapped());
}

TEST_F(DreltPlatformClientTest, CloseCancelsEveryPendingCallAndReturnsWhileTheServerHangs) {
    LogIn();
    // A call in flight that ignores its cancellation, as a server or resolver that never
    // answers may, and a login waiting for it on the call lock.
    Gate reply;
    std::atomic<bool> callEnded = false;
    // The token is left unused on purpose: cancelling has no effect on this call, and nothing but
    // the gate ends it.
    service->ScriptRewardingWindow([&](engine::CancellationToken) {
        reply.Wait();
        callEnded = true;
        return TKClient::RewardingWindow();
    });
    DreltPlatformClient::GetRewardingWindow("nft-1");
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("getRewardingWindow").size() == 1; }));
    DreltPlatformClient::Login(MakeLoginRequest("again"));
    ASSERT_TRUE(RunUntil([&] { return log.Count("[LOGIN] Attempting Login.") == 2; }, 1));

    // Bounds the wait of a Close that waits for the call.
    std::jthread releaseLater([&](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any released;
        std::unique_lock lock(mutex);
        // Nobody notifies this condition variable and the predicate stays false, so the wait ends
        // after 2 s or on a stop request. The jthread's destructor makes that request, so a test
        // that finishes early does not sit out the 2 s.
        released.wait_for(lock, stop, 2s, [] { return false; });
        reply.Open();
    });
    const auto closing = std::chrono::steady_clock::now();
    DreltPlatformClient::Close();
    const auto closeTook = std::chrono::steady_clock::now() - closing;
    // A Close that waited for the call would take about 2 s, until releaseLater opens the gate,
    // far above this limit.
    EXPECT_LT(closeTook, 100ms);
    EXPECT_FALSE(service->Disposed()) << "disposed under the running call";

    reply.Open();
    // Waits in real time, without moving the manual clock, since the loops have been closed.
    // Disposal comes after the call has ended, so both conditions are awaited, for 10 s at the
    // longest.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!(callEnded && service->Disposed()) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(service->Disposed()) << "the end of the call disposes the client";
    EXPECT_EQ(service->CallsOf("login").size(), 1u) << "the waiting login went out after Close";
    EXPECT_FALSE(service->Overlapped());
}

TEST_F(DreltPlatformClientTest, DestroyingTheClientEndsTheCallInFlightAndSendsNoCallWaitingForIt) {
    LogIn();
    // Unlike the gate in the Close test, this reply is given the token to wait on, so cancelling
    // the call can end it.
    service->ScriptRewardingWindow(
        [](engine::CancellationToken token) -> TKClient::RewardingWindow { HangUntilCancelled(token); });
    DreltPlatformClient::GetRewardingWindow("nft-1");
    ASSERT_TRUE(RunUntil([&] { return service->CallsOf("getRewardingWindow").size() == 1; }));
    DreltPlatformClient::Login(MakeLoginRequest("again"));
    ASSERT_TRUE(RunUntil([&] { return log.Count("[LOGIN] Attempting Login.") == 2; }, 1));

    // Ends the client itself, where Close would leave it installed. The fixture's TearDown then
    // calls Close with no client, which is allowed and does nothing.
    installed.reset();
    EXPECT_EQ(DreltPlatformClient::Current(), nullptr);
    EXPECT_EQ(service->CallsOf("login").size(), 1u) << "the waiting login went out while the client ended";
    EXPECT_FALSE(service->Overlapped());
}

TEST_F(DreltPlatformClientTest, InitializeAfterCloseRunsOneMainLoopOnAFreshClient) {
    // Collects what the factory makes. Its size tells whether an Initialize really built a client
    // or returned early.
    std::vector<std::shared_ptr<ScriptedServiceClient>> made;
    const auto factory = [&](const std::string&, bool) -> std::shared_ptr<TKClient::ServiceClient> {
        made.push_back(std::make_shared<ScriptedServiceClient>());
        return made.back();
    };
    // The client from SetUp counts as running, so it must be closed before Initialize will use the
    // new factory.
    DreltPlatformClient::Close();
    DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, false, factory, Clock());
    DreltPlatformClient::OpenTransport();
    ASSERT_TRUE(RunUntil([] { return DreltPlatformClient::Initialized(); }, 1));
    DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, true, factory, Clock());
    EXPECT_EQ(made.size(), 1u);  // initialised clients return at once

    DreltPlatformClient::Close();
    EXPECT_TRUE(made[0]->Disposed());
    DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, false, factory, Clock());
    ASSERT_EQ(made.size(), 2u);
    // The opened transport belongs to the old service client. After Close and Initialize the state
    // starts over, and OpenTransport is needed again.
    EXPECT_FALSE(DreltPlatformClient::Initialized());
    DreltPlatformClient::OpenTransport();
    ASSERT_TRUE(RunUntil([] { return DreltPlatformClient::Initialized(); }, 1));

    // One call on each client shows that the old loop did not live on and send a second time, and
    // that nothing went to the disposed client.
    EXPECT_EQ(made[1]->CallsOf("OpenTransport").size(), 1u);
    EXPECT_EQ(made[0]->CallsOf("OpenTransport").size(), 1u);
    EXPECT_EQ(service->Calls().size(), 0u);
    // Lets the loops reach their sleep in real time, so that a leftover second main loop would be
    // counted as well.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Clock().LoopSleepers(), 1u);  // one main loop, no executor yet
    EXPECT_FALSE(log.Contains("Main Loop is not processing"));
}

// A static call that found the installed client keeps it alive until it returns, even when
// another thread ends the client meanwhile.
TEST(InstalledPlatformClientTest, TheClientEndsOnlyAfterTheCallsThatFoundItReturn) {
    // Held by pointer so that one thread can end the client while another is still inside a call
    // on it.
    auto installed = std::make_unique<DreltPlatformClient::Installed>();
    std::mutex mutex;
    std::condition_variable changed;
    bool insideCall = false;
    bool letCallReturn = false;
    // Initialize calls the factory on the caller's thread, so blocking here holds a static call
    // open inside the client for as long as the test needs.
    const auto blockingFactory = [&](const std::string&, bool) -> std::shared_ptr<TKClient::ServiceClient> {
        std::unique_lock lock(mutex);
        insideCall = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the test thread can take it to see insideCall and later
        // to set letCallReturn.
        changed.wait(lock, [&] { return letCallReturn; });
        return std::make_shared<ScriptedServiceClient>();
    };
    std::thread caller([&] {
        DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, false, blockingFactory,
                                        engine::Clock::System());
    });
    {
        std::unique_lock lock(mutex);
        // The client may be ended only after the call has found it. Ended earlier, Initialize
        // could find no client, the factory would not run, and the test would prove nothing.
        changed.wait(lock, [&] { return insideCall; });
    }

    std::atomic<bool> ended{false};
    std::thread ender([&] {
        installed.reset();
        ended = true;
    });
    // Current turns null before the ending completes, which shows that the ender has started.
    // Without this wait, `ended` could be false merely because that thread had not run yet.
    while (DreltPlatformClient::Current() != nullptr) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ended) << "the client ended while a call was still running on it";

    {
        // Set under the mutex that the factory waits with, so the change cannot slip in between
        // its check of the flag and its sleep and be missed.
        std::lock_guard lock(mutex);
        letCallReturn = true;
    }
    changed.notify_all();
    // The ender finishes only after the call returns, so once both threads are joined the flag
    // must be set.
    caller.join();
    ender.join();
    EXPECT_TRUE(ended);
}

// The static names reach the installed client; without one they answer as a client that never
// logged in, keep the events handed to them and drop the rest with a warning.
TEST(InstalledPlatformClientTest, StaticCallsReachTheInstalledClientAndAreSafeWithoutOne) {
    engine::LogCapture log;
    std::vector<TKClient::AnalyticsEvent> events(3);
    TKClient::LoginResponse response;
    response.__set_sessionID("session-1");

    // Run before and after a client exists. It expects `events` to hold 3 entries on entry and
    // leaves them there, since without a client TrackAnalyticsEvent returns no batches and takes
    // nothing.
    const auto expectNoClient = [&] {
        EXPECT_EQ(DreltPlatformClient::Current(), nullptr);
        EXPECT_FALSE(DreltPlatformClient::Initialized());
        EXPECT_FALSE(DreltPlatformClient::LoginResponse().has_value());
        EXPECT_EQ(DreltPlatformClient::SessionId(), "");
        EXPECT_EQ(&DreltPlatformClient::TimeSource(), &engine::Clock::System());
        EXPECT_TRUE(DreltPlatformClient::TrackAnalyticsEvent(events).empty());
        EXPECT_EQ(events.size(), 3u);
    };
    expectNoClient();
    DreltPlatformClient::SetLoginResponse(response);
    DreltPlatformClient::Close();
    EXPECT_TRUE(log.Contains("There is no platform client; SetLoginResponse is dropped."));
    // Closing without a client is a normal case, for example at shutdown, and gives no warning,
    // unlike SetLoginResponse above.
    EXPECT_FALSE(log.Contains("Close is dropped"));

    {
        const DreltPlatformClient::Installed installed;
        EXPECT_EQ(DreltPlatformClient::Current(), &installed.Client());
        // There can be one installed client at a time. The failed second attempt must leave the
        // first in place, which the next line checks.
        EXPECT_THROW({ const DreltPlatformClient::Installed second; }, std::logic_error);
        EXPECT_EQ(DreltPlatformClient::Current(), &installed.Client());

        DreltPlatformClient::SetLoginResponse(response);
        EXPECT_EQ(installed.Client().SessionId(), "session-1");
        // Installing is enough to accept a login response and queue events; neither needs
        // Initialize first.
        EXPECT_EQ(BatchSizes(DreltPlatformClient::TrackAnalyticsEvent(events)), (std::vector<std::size_t>{3}));
        EXPECT_TRUE(events.empty());
    }
    // The installed client took the events, so the vector is filled again to meet what
    // expectNoClient requires.
    events.resize(3);
    expectNoClient();
}

}  // namespace
}  // namespace platformtest
