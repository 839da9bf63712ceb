/*
 * Checks that planned faults hit the intended calls and show up correctly in the HTTP replies. The
 * FaultRateTest cases ask a FaultPlan directly, without a server. The FaultTest cases plan faults
 * on a running server, either through InjectFault or through its admin endpoints, and then post
 * getRewardingWindow calls. Most of them end with an ordinary call that must succeed, which shows
 * that the fault was used up or refused and that the server still works.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "devworld/platform/FaultPlan.h"
#include "engine/platform/Log.h"
#include "tests/devworld/PlatformServerTest.h"

namespace devworld::test {
namespace {

using Drelt::Platform::TKClient::ErrorCode;
using Drelt::Platform::TKClient::RewardingWindow;
using Drelt::Platform::TKClient::Generated::Service_getRewardingWindow_args;
using Drelt::Platform::TKClient::Generated::Service_getRewardingWindow_presult;

// Starts a server with one seeded NFT and a logged-in session before each test. No test here
// advances the manual clock, so a call without a fault reports the full 60 seconds each time.
class FaultTest : public PlatformServerTest {
protected:
    void SetUp() override {
        PlatformServerTest::SetUp();
        StartServer().SeedNft(SeededNft{"9", "5", std::chrono::seconds(60)});
        _session = Client().Login(FirstLogin()).sessionID;
    }

    // Returns the raw HTTP result instead of a decoded window, because the tests also look at the
    // status, the headers and the leading bytes, and some faults leave no decodable reply.
    httplib::Result PostWindowCall() {
        Service_getRewardingWindow_args args;
        args.sessionID = _session;
        args.nftID = "9";
        return Client().Post(RawRpcClient::Encode("getRewardingWindow", args));
    }

    // The reply read as a result record; `window` receives the success value.
    static Service_getRewardingWindow_presult Result(const httplib::Result& reply, RewardingWindow& window) {
        // The presult form holds a pointer to the success value, so it must be set before decoding
        // and `window` must outlive the result. An Exception reply makes Decode throw instead of
        // filling the record.
        Service_getRewardingWindow_presult result;
        result.success = &window;
        RawRpcClient::Decode(reply->body, result);
        return result;
    }

    // The assertions that stop early leave only this helper; the calling test runs on with the
    // failure recorded.
    static void ExpectWindow(const httplib::Result& reply) {
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        RewardingWindow window;
        ASSERT_TRUE(Result(reply, window).__isset.success);
        EXPECT_EQ(window.secs, 60);
    }

    std::string _session;
};

// Which of `calls` calls of `method` the plan fails, as "x" and ".".
std::string FailurePattern(FaultPlan& plan, const std::string& method, int calls) {
    // Each Take counts as one call, so asking for a pattern also moves the plan forward. Later
    // patterns in a test start where the earlier ones stopped.
    std::string pattern;
    for (int call = 0; call < calls; ++call) {
        pattern += plan.Take(method) ? 'x' : '.';
    }
    return pattern;
}

TEST(FaultRateTest, AStandingFaultTakesItsShareOfTheCallsUntilCleared) {
    // With every = 4 the calls 4, 8 and 12 fail. Twelve calls end on a full round, so the count
    // towards the next failure starts afresh for the checks below.
    const Fault fault = Fault::Of(FaultKind::Http500WithB3);
    FaultPlan everyFourth;
    everyFourth.SetRate("trackEvents", fault, {.every = 4});
    EXPECT_EQ(FailurePattern(everyFourth, "trackEvents", 12), "...x...x...x");
    EXPECT_EQ(FailurePattern(everyFourth, "login", 4), "....") << "only its method";

    // Planned faults come first and their calls do not count towards the share.
    everyFourth.Add(FaultPlan::kAnyMethod, Fault::Of(FaultKind::GarbageBytes), 2);
    // These two calls use up the planned faults. Had they counted towards the share, the next
    // pattern would be ".x.." instead of "...x".
    EXPECT_EQ(everyFourth.Take("trackEvents")->kind, FaultKind::GarbageBytes);
    EXPECT_EQ(everyFourth.Take("trackEvents")->kind, FaultKind::GarbageBytes);
    EXPECT_EQ(FailurePattern(everyFourth, "trackEvents", 4), "...x");

    // A method's own rate wins over the one for any method.
    everyFourth.SetRate(FaultPlan::kAnyMethod, fault, {.every = 1});
    // login has no rate of its own and falls back to the one for any method, which fails each
    // call. trackEvents keeps its own one in four.
    EXPECT_EQ(FailurePattern(everyFourth, "login", 2), "xx");
    EXPECT_EQ(FailurePattern(everyFourth, "trackEvents", 4), "...x");
    everyFourth.ClearRates();
    EXPECT_EQ(FailurePattern(everyFourth, "trackEvents", 8), "........");

    // Builds a new plan for each seed, so the drawn pattern depends on the seed alone and no
    // earlier draws carry over.
    const auto drawn = [&](std::uint32_t seed) {
        FaultPlan plan;
        plan.SetRate(FaultPlan::kAnyMethod, fault, {.probability = 0.25, .seed = seed});
        return FailurePattern(plan, "trackEvents", 2000);
    };
    const std::string seven = drawn(7);
    EXPECT_EQ(seven, drawn(7)) << "one seed fails the same calls";
    EXPECT_NE(seven, drawn(8));
    // A quarter of 2000 calls is 500. The bounds leave 100 on either side, about five standard
    // deviations, and the fixed seed makes the outcome repeatable.
    const auto failed = std::count(seven.begin(), seven.end(), 'x');
    EXPECT_GT(failed, 400);
    EXPECT_LT(failed, 600);
}

TEST(FaultRateTest, ARateIsExactlyOneShare) {
    // In order: no share at all, both kinds of share at once, a negative interval, a probability
    // above one and one below zero.
    const FaultRate bad[] = {{}, {.every = 2, .probability = 0.5}, {.every = -3}, {.probability = 1.5},
                             {.probability = -0.1}};
    FaultPlan plan;
    for (const FaultRate& rate : bad) {
        EXPECT_THROW(plan.SetRate("login", Fault::Of(FaultKind::Http500WithB3), rate), std::invalid_argument);
    }
    EXPECT_FALSE(plan.Take("login")) << "a refused rate plans nothing";
}

// Plans each fault for exactly one call, lets the case check that reply, then makes a second call
// that must succeed. The check takes the raw reply because every kind shows in a different place:
// the status, the connection, the body or the decoded record.
TEST_F(FaultTest, EachFaultKindReachesTheWire) {
    Fault applicationException = Fault::Of(FaultKind::ApplicationException);
    applicationException.message = "boom";
    struct Case {
        Fault fault;
        std::function<void(const httplib::Result&)> check;
    };
    const Case cases[] = {
        {Fault::Of(FaultKind::Http500WithB3),
         [](const httplib::Result& reply) {
             ASSERT_TRUE(reply);
             EXPECT_EQ(reply->status, 500);
             // The fault was built without a b3 of its own, so the header must carry the default
             // of a fresh Fault.
             EXPECT_EQ(reply->get_header_value("B3"), Fault().b3);
         }},
        {Fault::Of(FaultKind::DropConnection), [](const httplib::Result& reply) { EXPECT_FALSE(reply); }},
        {Fault::Of(FaultKind::GarbageBytes),
         [](const httplib::Result& reply) {
             ASSERT_TRUE(reply);
             EXPECT_EQ(reply->status, 200);
             // rfind with position 0 tests only the start of the body, which makes it a prefix
             // check.
             EXPECT_EQ(reply->body.rfind("<html>", 0), 0u);
         }},
        {Fault::ServiceErrorWith(ErrorCode::InvalidSession),
         [](const httplib::Result& reply) {
             RewardingWindow window;
             const auto result = Result(reply, window);
             // A declared error travels inside the result record, so the reply decodes normally
             // and only the set flags tell it from a success.
             EXPECT_FALSE(result.__isset.success);
             ASSERT_TRUE(result.__isset.error);
             EXPECT_EQ(result.error.code, ErrorCode::InvalidSession);
         }},
        {applicationException,
         [](const httplib::Result& reply) {
             RewardingWindow window;
             // Here the reply is no result record at all, so decoding it has to throw. Reaching
             // the line after it is the failure.
             try {
                 Result(reply, window);
                 ADD_FAILURE() << "no Exception reply";
             } catch (const apache::thrift::TApplicationException& error) {
                 EXPECT_STREQ(error.what(), "boom");
             }
         }},
        {Fault::Of(FaultKind::EmptyResult),
         [](const httplib::Result& reply) {
             RewardingWindow window;
             const auto result = Result(reply, window);
             // The record decodes but carries neither a value nor an error, which a client has to
             // tell apart from a success.
             EXPECT_FALSE(result.__isset.success || result.__isset.error);
         }},
        {Fault::Of(FaultKind::OldHeaderForm),
         [](const httplib::Result& reply) {
             // The length 0x12 is 18, the number of letters in "getRewardingWindow". The explicit
             // size of 4 keeps the leading zero bytes, at which a plain C string would end.
             ASSERT_TRUE(reply);
             // The old form starts with the name's length, not the version word 0x8001.
             EXPECT_EQ(reply->body.substr(0, 4), std::string("\0\0\0\x12", 4));
             ExpectWindow(reply);
         }},
        {Fault::Of(FaultKind::GzipBody),
         [](const httplib::Result& reply) {
             ASSERT_TRUE(reply);
             // The header still names the encoding, while ExpectWindow can read the record only if
             // the body has been unpacked by then.
             EXPECT_EQ(reply->get_header_value("Content-Encoding"), "gzip");
             ExpectWindow(reply);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Fault::KindName(c.fault.kind));
        Server().InjectFault("getRewardingWindow", c.fault, 1);
        c.check(PostWindowCall());
        ExpectWindow(PostWindowCall());  // one call only, and the server is unharmed
    }
}

TEST_F(FaultTest, DelayHoldsTheReplyBack) {
    const auto delay = std::chrono::milliseconds(300);
    Server().InjectFault("getRewardingWindow", Fault::DelayFor(delay), 1);
    // Taken before the call so that the whole delay falls inside the measured span. A steady clock
    // keeps changes to the system time out of it.
    const auto start = std::chrono::steady_clock::now();
    ExpectWindow(PostWindowCall());
    EXPECT_GE(std::chrono::steady_clock::now() - start, delay);
}

TEST_F(FaultTest, StopCutsAPlannedDelayShort) {
    // Declared before the thread, so it is destroyed only after the thread has been joined at the
    // end of the test.
    engine::LogCapture log;
    Server().InjectFault("getRewardingWindow", Fault::DelayFor(std::chrono::hours(1)), 1);
    // The call blocks until the delay ends or is cut short, so it needs its own thread. Its reply
    // does not matter here.
    std::jthread caller([this] { PostWindowCall(); });
    // Waits until the server reports the delay. Stopping earlier could come before the call
    // arrives, and then no delay would be cut short.
    while (!log.Contains("Injected fault Delay")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Server().Stop();  // would hang for the hour if the delay ignored it
}

TEST_F(FaultTest, FaultsApplyInOrderToTheirMethodForTheirCount) {
    // The login faults stand first in the plan but do not match window calls, so those pass over
    // them to the entries for any method.
    Server().InjectFault("login", Fault::Of(FaultKind::Http500WithB3), 5);
    // NoFault takes up one call without harming it, which moves the two 500 replies to the second
    // and third window calls.
    Server().InjectFault(FaultPlan::kAnyMethod, Fault::Of(FaultKind::NoFault), 1);
    Server().InjectFault(FaultPlan::kAnyMethod, Fault::Of(FaultKind::Http500WithB3), 2);
    ExpectWindow(PostWindowCall());
    for (int call = 0; call < 2; ++call) {
        const auto reply = PostWindowCall();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 500);
    }
    // The fourth window call finds the entries for any method used up. The five login faults are
    // still waiting, so the login below fails in the transport.
    ExpectWindow(PostWindowCall());
    EXPECT_THROW(Client().Login(FirstLogin()), apache::thrift::transport::TTransportException);
}

TEST_F(FaultTest, AdminEndpointPlansFaults) {
    // The admin endpoints use the same HTTPS host as the RPC calls, so the client has to accept
    // the server's own CA file.
    httplib::Client admin("https://" + Server().HostName());
    admin.set_ca_cert_path(Server().CaFile().string());
    const httplib::Headers auth{{"Authorization", "Bearer " + Server().AdminToken()}};

    const auto planned = admin.Post(
        "/admin/faults", auth,
        R"({"method": "getRewardingWindow", "kind": "ServiceError", "errorCode": 3, "count": 1})", "application/json");
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->status, 200);
    RewardingWindow window;
    // The errorCode 3 in the request is the numeric value of InvalidCredentials.
    EXPECT_EQ(Result(PostWindowCall(), window).error.code, ErrorCode::InvalidCredentials);

    // In order: broken JSON, an unknown kind, a count of zero and a kind that is not text.
    for (const char* bad : {"{", R"({"kind": "Meteor"})", R"({"kind": "Delay", "count": 0})", R"({"kind": 7})"}) {
        SCOPED_TRACE(bad);
        const auto refused = admin.Post("/admin/faults", auth, bad, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }
    ExpectWindow(PostWindowCall());
}

// Numbers that do not fit the field they set, or that have no meaning there, are refused rather
// than converted: a conversion out of range is undefined.
TEST_F(FaultTest, AdminEndpointRefusesNumbersOutsideTheirField) {
    httplib::Client admin("https://" + Server().HostName());
    admin.set_ca_cert_path(Server().CaFile().string());
    const httplib::Headers auth{{"Authorization", "Bearer " + Server().AdminToken()}};
    // Many values lie one step outside their range: 2147483648 is one above the largest 32-bit
    // signed number, 4294967296 one above the largest unsigned one. Fractions are refused, and so
    // is 3.0, although its value is whole.
    const struct {
        const char* path;
        const char* body;
    } refused[] = {
        {"/admin/faults", R"({"kind": "Delay", "count": 2147483648})"},
        {"/admin/faults", R"({"kind": "Delay", "count": 1e20})"},
        {"/admin/faults", R"({"kind": "Delay", "count": 1.5})"},
        {"/admin/faults", R"({"kind": "Delay", "count": -1})"},
        {"/admin/faults", R"({"kind": "Delay", "delayMs": 18446744073709551615})"},
        {"/admin/faults", R"({"kind": "Delay", "delayMs": -5})"},
        {"/admin/faults", R"({"kind": "Delay", "delayMs": 2.5})"},
        {"/admin/faults", R"({"kind": "ServiceError", "errorCode": 4294967296})"},
        {"/admin/faults", R"({"kind": "ServiceError", "errorCode": -2147483649})"},
        {"/admin/faults", R"({"kind": "ServiceError", "errorCode": 3.0})"},
        {"/admin/fault-rates", R"({"kind": "Http500WithB3", "every": 9223372036854775807})"},
        {"/admin/fault-rates", R"({"kind": "Http500WithB3", "every": -2})"},
        {"/admin/fault-rates", R"({"kind": "Http500WithB3", "every": 1e300})"},
        {"/admin/fault-rates", R"({"kind": "Http500WithB3", "probability": 0.5, "seed": 4294967296})"},
        {"/admin/fault-rates", R"({"kind": "Http500WithB3", "probability": 0.5, "seed": -1})"},
    };
    for (const auto& [path, body] : refused) {
        SCOPED_TRACE(body);
        const auto reply = admin.Post(path, auth, body, "application/json");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
        // The wording ties the 400 to the number check, since broken JSON or an unknown kind would
        // also give that status.
        EXPECT_NE(reply->body.find("must be"), std::string::npos) << reply->body;
    }
    ExpectWindow(PostWindowCall());

    // The outermost values that fit are accepted. This comes last because it leaves 2147483647
    // faults planned for the window call, so a further ExpectWindow would fail.
    const auto widest = admin.Post(
        "/admin/faults", auth,
        R"({"method": "getRewardingWindow", "kind": "ServiceError", "errorCode": -2147483648, "count": 2147483647})",
        "application/json");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->status, 200) << widest->body;
}

TEST_F(FaultTest, AdminEndpointSetsAndClearsAStandingFault) {
    httplib::Client admin("https://" + Server().HostName());
    admin.set_ca_cert_path(Server().CaFile().string());
    const httplib::Headers auth{{"Authorization", "Bearer " + Server().AdminToken()}};

    const auto set = admin.Post("/admin/fault-rates", auth,
                                R"({"method": "getRewardingWindow", "kind": "Http500WithB3", "every": 2})",
                                "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    // Counting starts at 1 to match the rate: with every = 2 the calls 2 and 4 fail.
    for (int call = 1; call <= 4; ++call) {
        const auto reply = PostWindowCall();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, call % 2 == 0 ? 500 : 200) << "call " << call;
    }

    // In order: not an object, no share, an interval of zero, both shares at once, a probability
    // given as text and an unknown kind.
    for (const char* bad : {"[]", R"({"kind": "Http500WithB3"})", R"({"kind": "Http500WithB3", "every": 0})",
                            R"({"kind": "Http500WithB3", "every": 2, "probability": 0.5})",
                            R"({"kind": "Http500WithB3", "probability": "half"})", R"({"kind": "Meteor", "every": 2})"}) {
        SCOPED_TRACE(bad);
        const auto refused = admin.Post("/admin/fault-rates", auth, bad, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }

    const auto cleared = admin.Delete("/admin/fault-rates", auth);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->status, 200);
    // Under the old rate one of any two successive calls fails, so three good ones in a row show
    // that it is gone.
    for (int call = 0; call < 3; ++call) {
        ExpectWindow(PostWindowCall());
    }
}

}  // namespace
}  // namespace devworld::test
