/*
 * Runs two platform clients against two real local servers and checks that logins, analytics and
 * balance answers never cross over. ClientAndServer ties one client to its own server, API key,
 * data folder and events, and notes what those events report. Everything runs on the system clock
 * and on the clients' own threads, so the test polls with WaitFor until the expected state is
 * reached.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devworld/platform/PlatformServer.h"
#include "engine/platform/Log.h"
#include "platform/client/PlatformClient.h"
#include "platform/handlers/TokenBalanceRequestHandler.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/client/PlatformClientFixture.h"

namespace platformtest {
namespace {

using namespace std::chrono_literals;
using Drelt::Platform::PlatformClient;
using RequestStatus = PlatformClient::RequestStatus;

// One platform client with events of its own against a platform server of its own.
struct ClientAndServer {
    // The subscriptions come before Initialize so that no event can be missed, and the server is
    // started before the client is given its host name.
    explicit ClientAndServer(const std::string& name)
        : apiKey(name + "-api-key"), server({.apiKey = apiKey, .dataDirectory = serverData.Path()}) {
        server.Start();
        loginSubscription = events.loginSuccessful.SubscribeScoped([this] { ++logins; });
        balanceSubscription = events.tokenBalanceResulted.SubscribeScoped(
            [this](const std::string& nftId, const std::optional<std::string>&, RequestStatus status) {
                std::lock_guard lock(balancesMutex);
                balances.emplace_back(nftId, status);
            });
        client->SetServer(server.HostName(), server.CaFile());
        client->Initialize(
            Drelt::Platform::EnvironmentMode::Live, false,
            [this](const std::string& endPoint, bool debugMode) {
                // The factory captures this, so the object must stay where it was built.
                return client->CreateHttpServiceClient(endPoint, debugMode);
            },
            engine::Clock::System());
    }

    void LogIn() {
        client->OpenTransport();
        client->Login(MakeLoginRequest(apiKey));
    }

    void AskForBalance(const std::string& nftId) {
        client->Send(std::make_shared<Drelt::Platform::RequestHandlers::TokenBalanceRequestHandler>(
            client->HandlerContext(), "0xwallet", nftId));
    }

    std::vector<std::pair<std::string, RequestStatus>> Balances() {
        std::lock_guard lock(balancesMutex);
        return balances;
    }

    // As a set, the ids compare without regard to order or to an event stored twice.
    std::set<std::string> StoredReplayIds() const {
        std::set<std::string> ids;
        for (const auto& event : server.StoredEvents()) ids.insert(event.replay_id);
        return ids;
    }

    const std::string apiKey;
    // Declared before the server, whose initializer reads this path and the API key, so both must
    // already be built.
    TempFolder serverData;
    devworld::PlatformServer server;
    Drelt::Platform::RequestHandlers::RequestEvents events;
    engine::Subscription loginSubscription;
    engine::Subscription balanceSubscription;
    std::atomic<int> logins{0};
    std::mutex balancesMutex;
    std::vector<std::pair<std::string, RequestStatus>> balances;
    // Declared last and so destroyed first, while the events it was built on and the server still
    // exist. The pointer also lets the test end one client early.
    std::unique_ptr<PlatformClient> client = std::make_unique<PlatformClient>(events);
};

std::set<std::string> ReplayIds(const std::vector<TKClient::AnalyticsEvent>& events) {
    std::set<std::string> ids;
    for (const auto& event : events) ids.insert(event.replay_id);
    return ids;
}

bool WaitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(10ms);
    // Asked once more after the loop, so a condition that comes true just at the limit still
    // counts.
    return done();
}

// Two clients in one process log in at the same time, each to its own server with its own key,
// send their own analytics there and nowhere else, hear only their own answers, and end without
// touching each other.
TEST(TwoPlatformClientsTest, EachLogsInAndDeliversToItsOwnServerAndBothEndCleanly) {
    engine::LogCapture log;
    ClientAndServer first("first");
    ClientAndServer second("second");

    first.LogIn();
    second.LogIn();
    ASSERT_TRUE(WaitFor([&] { return first.logins == 1 && second.logins == 1; }));
    // Both logins run at about the same time; if the clients shared their login state, the second
    // would be skipped with this line.
    EXPECT_FALSE(log.Contains("Another login attempt in progress"));
    EXPECT_NE(first.client->SessionId(), second.client->SessionId());

    // Different prefixes give the two sets no id in common, so an event sent to the wrong server
    // shows up in either comparison.
    auto firstEvents = MakeEvents(25, "first");
    auto secondEvents = MakeEvents(12, "second");
    const auto firstIds = ReplayIds(firstEvents);
    const auto secondIds = ReplayIds(secondEvents);
    first.client->TrackAnalyticsEvent(firstEvents);
    second.client->TrackAnalyticsEvent(secondEvents);
    // Equality, not inclusion: a foreign event in either store fails the test as surely as a
    // missing one.
    ASSERT_TRUE(WaitFor([&] { return first.StoredReplayIds() == firstIds && second.StoredReplayIds() == secondIds; }))
        << "first server holds " << first.StoredReplayIds().size() << ", second " << second.StoredReplayIds().size();

    // Each balance is asked on the client's own session and answered on its own events.
    first.AskForBalance("nft-first");
    second.AskForBalance("nft-second");
    ASSERT_TRUE(WaitFor([&] { return first.Balances().size() == 1 && second.Balances().size() == 1; }));
    using Answers = std::vector<std::pair<std::string, RequestStatus>>;
    EXPECT_EQ(first.Balances(), (Answers{{"nft-first", RequestStatus::SuccessCompleted}}));
    EXPECT_EQ(second.Balances(), (Answers{{"nft-second", RequestStatus::SuccessCompleted}}));

    // Ending one leaves the other working.
    first.client.reset();
    // Both clients write to the same log, so the count is 1 after the first has ended and must be
    // 2 after the second.
    EXPECT_EQ(log.Count("Main Loop Halted!"), 1u);
    auto late = MakeEvents(3, "late");
    second.client->TrackAnalyticsEvent(late);
    // The server keeps what it received earlier, so the 12 ids from before and the 3 late ones
    // make 15.
    std::set<std::string> expected = secondIds;
    expected.insert({"late-0", "late-1", "late-2"});
    ASSERT_TRUE(WaitFor([&] { return second.StoredReplayIds() == expected; }));
    // The first server is still running here, so a late event sent to it by mistake would be
    // stored and noticed.
    EXPECT_EQ(first.StoredReplayIds(), firstIds);

    second.client.reset();
    EXPECT_EQ(log.Count("Main Loop Halted!"), 2u);
    // Stopped only after both clients are gone, so neither loses its server while still at work.
    first.server.Stop();
    second.server.Stop();
}

}  // namespace
}  // namespace platformtest
