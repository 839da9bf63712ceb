/*
 * Each test builds a request handler on the fixture's context, calls SendRequest itself and then
 * checks the handler's status, the log and the raised events. What the service answers is decided
 * beforehand by queuing a scripted reply; a call that finds no script gets the service client's
 * default success. Where a call has to hang or wait, SendRequest runs on a second thread, and the
 * test thread waits until that call has begun before it moves the clock or opens a gate. A handler
 * that has finished can be sent again once its status is set back to ReadyToSend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/handlers/LoginRequestHandler.h"
#include "platform/handlers/OpenTransportRequestHandler.h"
#include "platform/handlers/RewardingWindowRequestHandler.h"
#include "platform/handlers/TokenBalanceRequestHandler.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"
#include "tests/platform/client/PlatformClientFixture.h"

namespace platformtest {
namespace {

using namespace std::chrono_literals;
using Drelt::Platform::RequestHandlers::LoginRequestHandler;
using Drelt::Platform::RequestHandlers::OpenTransportRequestHandler;
using Drelt::Platform::RequestHandlers::RewardingWindowRequestHandler;
using Drelt::Platform::RequestHandlers::TokenBalanceRequestHandler;
using Drelt::Platform::RequestHandlers::TrackAnalyticsEventsRequestHandler;

// Handlers driven directly on the test thread; the client's queues stay empty.
using RequestHandlerTest = PlatformClientFixture;

TEST_F(RequestHandlerTest, NewHandlerLogsItsReadyLineOnce) {
    // Construction alone has to leave the handler ready and write the line; nothing is sent in
    // this test.
    const TokenBalanceRequestHandler handler(Context(), "0xwallet", "nft-1");
    EXPECT_EQ(handler.Status(), RequestStatus::ReadyToSend);
    EXPECT_EQ(log.Count("Drelt.Platform.RequestHandlers.TokenBalanceRequestHandler is ready to be sent at: "), 1u);
}

// Each case throws from inside the scripted reply, so the exception takes the path of a real
// failed call. An expired session gets a status of its own, bad credentials and a bad API key
// share FailedInvalidData, and everything else ends as FailedUnknown.
TEST_F(RequestHandlerTest, FailuresBecomeStatusesAndReportTheRequestedNft) {
    struct Case {
        std::function<void()> fail;
        RequestStatus status;
        std::string line;
    };
    // The word "rejected" in the expected lines is the default message of ThrowServiceError,
    // followed by the name of the error code.
    const std::vector<Case> cases = {
        {[] { ThrowServiceError(TKClient::ErrorCode::InvalidSession); }, RequestStatus::FailedSessionExpired,
         "RewardingWindowRequestHandler Failed with farglide error: rejected - InvalidSession"},
        {[] { ThrowServiceError(TKClient::ErrorCode::InvalidCredentials); }, RequestStatus::FailedInvalidData,
         "farglide error: rejected - InvalidCredentials"},
        {[] { ThrowServiceError(TKClient::ErrorCode::InvalidSDKAPIKey); }, RequestStatus::FailedInvalidData,
         "farglide error: rejected - InvalidSDKAPIKey"},
        {[] { ThrowServiceError(TKClient::ErrorCode::UnknownError); }, RequestStatus::FailedUnknown,
         "farglide error: rejected - UnknownError"},
        {[] { ThrowTransportError(); }, RequestStatus::FailedUnknown,
         "RewardingWindowRequestHandler Failed with unknown error. Exception: "
         "apache::thrift::transport::TTransportException: Couldn't connect to server: refused"},
    };
    std::vector<std::tuple<std::string, std::int64_t, RequestStatus>> results;
    DreltPlatformClient::RewardingWindowRequestResulted.Subscribe(
        [&](const std::string& nftId, std::int64_t seconds, RequestStatus status) {
            results.emplace_back(nftId, seconds, status);
        });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The log and the results are shared by all cases, so without clearing them a line or
        // event from an earlier case could satisfy or spoil the checks of this one.
        log.Clear();
        results.clear();
        // The return after fail() is never reached, as each case throws, but std::function hides
        // that from the compiler and the lambda needs a result on every path.
        service->ScriptRewardingWindow([&](engine::CancellationToken) -> TKClient::RewardingWindow {
            c.fail();
            return {};
        });
        RewardingWindowRequestHandler handler(Context(), "nft-7");
        handler.SendRequest();
        EXPECT_EQ(handler.Status(), c.status);
        EXPECT_TRUE(log.Contains(c.line));
        // A failed call has no reply to read an id from, so the event must carry the id given to
        // the constructor, with 0 seconds and the same status the handler ends in.
        EXPECT_EQ(results, (std::vector<std::tuple<std::string, std::int64_t, RequestStatus>>{{"nft-7", 0, c.status}}));
    }
}

// One handler is sent twice: the first call uses up the scripted transport error, and the second
// finds the queue empty and gets the default balance of 12.5.
TEST_F(RequestHandlerTest, TokenBalanceReportsTheReplyOnlyAfterSuccess) {
    std::vector<std::tuple<std::string, std::optional<std::string>, RequestStatus>> results;
    DreltPlatformClient::TokenBalanceRequestResulted.Subscribe(
        [&](const std::string& nftId, const std::optional<std::string>& balance, RequestStatus status) {
            results.emplace_back(nftId, balance, status);
        });

    service->ScriptTokenBalance([](engine::CancellationToken) -> TKClient::TokenBalance { ThrowTransportError(); });
    TokenBalanceRequestHandler handler(Context(), "0xwallet", "nft-own");
    handler.SendRequest();
    // The failed attempt left the status at FailedUnknown; the handler has to be made ready again
    // before it can be resent.
    handler.SetRequestStatus(RequestStatus::ReadyToSend);
    handler.SendRequest();

    using Result = std::tuple<std::string, std::optional<std::string>, RequestStatus>;
    // A failure reports no balance at all rather than an empty text, so a subscriber can tell it
    // from a real reply.
    EXPECT_EQ(results, (std::vector<Result>{{"nft-own", std::nullopt, RequestStatus::FailedUnknown},
                                            {"nft-own", "12.5", RequestStatus::SuccessCompleted}}));
    EXPECT_TRUE(log.Contains("Reading Token Balances Succeeded. ZOT balance:12.5, nft id:nft-own"));
}

// trackEvents answers with a bool, so a refusal arrives as an ordinary return value and not as an
// exception; false must still end as a failure.
TEST_F(RequestHandlerTest, TrackReplyDecidesTheStatus) {
    struct Case {
        bool accepted;
        RequestStatus status;
        std::string line;
        std::string result;
    };
    for (const Case& c : {Case{true, RequestStatus::SuccessCompleted, "Track Request Success", "[SUCCESS]"},
                          Case{false, RequestStatus::FailedUnknown, "Track Request Failed", "[FAIL]"}}) {
        SCOPED_TRACE(c.line);
        log.Clear();
        service->ScriptTrackEvents([&](engine::CancellationToken) { return c.accepted; });
        TrackAnalyticsEventsRequestHandler handler(Context(), MakeEvents(2));
        handler.SendRequest();
        EXPECT_EQ(handler.Status(), c.status);
        EXPECT_TRUE(log.Contains(c.line));
        // The tag is expected twice, once before the verdict and once before the event list, which
        // starts with event-0, the first of the two events made above.
        EXPECT_TRUE(log.Contains("[TrackAnalyticsEvent Result] " + c.result +
                                 "[TrackAnalyticsEvent Result] [AnalyticsEvent] Level_Start event-0:\n"));
    }
}

TEST_F(RequestHandlerTest, CallWithoutAnswerTimesOutOnEveryAttemptAndEndsAsUnknown) {
    RewardingWindowRequestHandler handler(Context(), "nft-1");
    handler.SendRequest();  // a quick success cancels its timer, so the next attempt needs a fresh one
    ASSERT_EQ(handler.Status(), RequestStatus::SuccessCompleted);
    handler.SetRequestStatus(RequestStatus::ReadyToSend);
    // Queued only now, after the quick success, so that the second call is the one that hangs.
    service->ScriptRewardingWindow(
        [](engine::CancellationToken token) -> TKClient::RewardingWindow { HangUntilCancelled(token); });
    log.Clear();

    // SendRequest does not return until the attempt ends, and this one ends only when the test
    // moves the clock, so it needs its own thread.
    std::thread attempt([&] { handler.SendRequest(); });
    // The count includes the earlier successful call, so 2 means that the hanging call has
    // started.
    ASSERT_TRUE(service->WaitForCalls("getRewardingWindow", 2));
    // The timer must be asleep before the clock moves, because its deadline is the current time
    // plus 30 s. If it started after the 29 s step, its deadline would lie at 59 s, the last step
    // would reach only 30 s, and the join would never return.
    ASSERT_TRUE(Clock().WaitForSleeperOf(30s));
    Clock().Advance(29s);
    EXPECT_EQ(handler.Status(), RequestStatus::WaitingForAnswer);
    // 29 s plus 1 s reaches the deadline exactly, which is enough, since a sleeper wakes when the
    // time is equal to its deadline.
    Clock().Advance(1s);
    attempt.join();

    EXPECT_EQ(handler.Status(), RequestStatus::FailedUnknown);
    std::vector<std::string> lines;
    for (const auto& record : log.Records()) lines.push_back(record.message);
    // Gives the index of the first line holding the text, or lines.size() if there is none. The
    // chain of checks below therefore proves both the order and that all three lines exist: a
    // missing one would sit at the end and break a strict comparison.
    const auto position = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    const auto timedOut = position("RewardingWindowRequestHandler is timed out at: ");
    const auto cancelled = position("Request Cancelled");
    const auto failed = position("RewardingWindowRequestHandler is failed for unknown reason at: ");
    EXPECT_LT(timedOut, cancelled);
    EXPECT_LT(cancelled, failed);
    EXPECT_LT(failed, static_cast<std::ptrdiff_t>(lines.size()));
}

TEST_F(RequestHandlerTest, SecondLoginWhileOneIsInFlightIsSkipped) {
    // Holds the first login inside the service call for as long as the test needs it to be in
    // flight.
    Gate reply;
    service->ScriptLogin([&](engine::CancellationToken) {
        reply.Wait();
        return ScriptedServiceClient::DefaultLoginResponse();
    });
    int successes = 0;
    DreltPlatformClient::LoginSuccessfulEvent.Subscribe([&] { ++successes; });

    LoginRequestHandler first(Context(), MakeLoginRequest("first"));
    LoginRequestHandler second(Context(), MakeLoginRequest("second"));
    std::thread attempt([&] { first.SendRequest(); });
    // Without this wait the second handler could be sent first and become the login that goes
    // through.
    ASSERT_TRUE(service->WaitForCalls("login", 1));
    second.SendRequest();
    // Skipping is not a failure: the handler keeps the status it had and can still be sent later.
    EXPECT_EQ(second.Status(), RequestStatus::ReadyToSend);
    EXPECT_EQ(log.Count("[LOGIN] Another login attempt in progress, skipping."), 1u);
    reply.Open();
    attempt.join();

    EXPECT_EQ(first.Status(), RequestStatus::SuccessCompleted);
    EXPECT_EQ(successes, 1);
    // The mark has to be cleared when the first login ends, or every later login would be skipped
    // too.
    EXPECT_FALSE(Context().LoginInProgress());
    EXPECT_EQ(service->CallsOf("login").size(), 1u);
}

TEST_F(RequestHandlerTest, OpenTransportReportsItsOutcome) {
    // The failure runs first, so that Initialized() is checked as false before an open has
    // succeeded. The second round needs no script, because the default reply returns normally and
    // counts as success.
    for (const bool works : {false, true}) {
        SCOPED_TRACE(works);
        log.Clear();
        if (!works) {
            service->ScriptOpenTransport([](engine::CancellationToken) { ThrowTransportError(); });
        }
        std::vector<bool> reported;
        const auto subscription = DreltPlatformClient::OpenTransportCompletedEvent.Subscribe(
            [&](bool success) { reported.push_back(success); });
        OpenTransportRequestHandler handler(Context());
        handler.SendRequest();
        // The subscriber refers to a vector that lives for one round only; left subscribed, it
        // would write to a destroyed vector in the next round.
        DreltPlatformClient::OpenTransportCompletedEvent.Unsubscribe(subscription);

        EXPECT_EQ(DreltPlatformClient::Initialized(), works);
        EXPECT_EQ(reported, std::vector<bool>{works});
        EXPECT_TRUE(log.Contains(works ? "Platform Core Initialized" : "Platform Core Initialization failed."));
        EXPECT_TRUE(
            log.Contains(std::string("OnRequestCompletedCallback is called with ") + (works ? "True" : "False")));
    }
}

TEST_F(RequestHandlerTest, LogLinesCarryNoSessionIdOrTokens) {
    service->ScriptLogin([](engine::CancellationToken) {
        TKClient::LoginResponse response;
        response.__set_sessionID("session-secret-1f4e");
        response.__set_authToken("auth-secret-77aa");
        response.__set_deviceToken("device-secret-93bc");
        response.__set_tkUserID("user-7");
        response.__set_newUser(true);
        response.__set_serverTime(1700000000000);
        return response;
    });
    LoginRequestHandler login(Context(), MakeLoginRequest());
    login.SendRequest();
    // Sent after the login so that it uses the session id the login reply delivered.
    TrackAnalyticsEventsRequestHandler track(Context(), MakeEvents(2));
    track.SendRequest();

    ASSERT_EQ(track.Status(), RequestStatus::SuccessCompleted);
    // Shows that the session id really went through the client; otherwise its absence from the log
    // would prove nothing.
    EXPECT_EQ(service->CallsOf("trackEvents").at(0).sessionId, "session-secret-1f4e");
    EXPECT_TRUE(log.Contains("[LOGIN] Login Succeeded. User id: user-7, new user: True"));
    EXPECT_TRUE(log.Contains("[TRACK ANALYTICS EVENTS] Sending 2 analytics events"));
    // The log is not cleared in this test, so the search covers the login and the tracking alike.
    // It looks for the prefixes of the values, which also finds a value that was logged only in
    // part.
    for (const auto& record : log.Records()) {
        for (const char* secret : {"session-secret", "auth-secret", "device-secret"}) {
            EXPECT_EQ(record.message.find(secret), std::string::npos) << record.message;
        }
    }
}

}  // namespace
}  // namespace platformtest
