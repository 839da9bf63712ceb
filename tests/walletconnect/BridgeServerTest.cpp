/*
 * Checks the bridge server together with real BridgeSocket clients on loopback: holding and
 * forwarding publications, forgetting closed sockets, reconnecting after a restart, and TLS.
 * Sockets work in the background, so the tests poll with Eventually before they compare. Waiting
 * between connection attempts runs on a manual clock, which the test advances itself. A Listener
 * gathers what its socket receives, and plain sockets without callbacks do the publishing.
 */
#include "devworld/walletconnect/BridgeServer.h"
#include "services/walletconnect/BridgeSocket.h"
#include "tests/engine/platform/Eventually.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>

namespace devworld {
namespace {

using services::BridgeSocket;
using services::BridgeSocketOptions;
using services::SocketMessage;

// The clock is passed as a bare pointer and not owned, so it must outlive each socket made with
// these options.
BridgeSocketOptions SocketOptions(std::string bridgeUrl, std::filesystem::path caFile, engine::Clock* clock) {
    BridgeSocketOptions options;
    options.bridgeUrl = std::move(bridgeUrl);
    options.caFile = std::move(caFile);
    options.clock = clock;
    return options;
}

// A bridge socket that keeps the payloads it is handed.
class Listener {
public:
    // Both callbacks hold this object's address and may run on another thread, even before the
    // constructor has ended.
    explicit Listener(BridgeSocketOptions options)
        : _socket(options, [this](const SocketMessage& message) { Add(message); }, [this] { ++_opens; }) {}

    BridgeSocket& Socket() { return _socket; }
    int Opens() const { return _opens; }
    // Returns a copy, because a reference would be read after the lock is released while Add may
    // be changing the list.
    std::vector<std::string> Payloads() const {
        std::lock_guard lock(_mutex);
        return _payloads;
    }

private:
    void Add(const SocketMessage& message) {
        std::lock_guard lock(_mutex);
        _payloads.push_back(message.payload);
    }

    mutable std::mutex _mutex;
    std::vector<std::string> _payloads;
    // Atomic because the open callback increments it while the test polls it.
    std::atomic<int> _opens{0};
    // Kept last: the members its callbacks use are then built before it and destroyed after it.
    BridgeSocket _socket;
};

class BridgeServerTest : public ::testing::Test {
protected:
    // Takes the bridge's URL at the time of the call, so it is used only once SetUp has started
    // the bridge.
    BridgeSocketOptions Options() { return SocketOptions(_bridge.Url(), {}, &_clock); }

    engine::ManualClock _clock;
    BridgeServer _bridge;

    void SetUp() override { _bridge.Start(); }
};

TEST_F(BridgeServerTest, HoldsPublicationsForALateSubscriberAndForwardsLiveOnes) {
    BridgeSocket publisher(Options(), nullptr, nullptr);
    publisher.Publish("topic", "first");
    // Waiting until the bridge holds the message makes sure it was there before the subscriber.
    // Without the wait it might be forwarded live, and holding would go untested.
    ASSERT_TRUE(Eventually([&] { return _bridge.HeldCount("topic") == 1; }));

    Listener subscriber(Options());
    subscriber.Socket().Subscribe("topic");
    ASSERT_TRUE(Eventually([&] { return subscriber.Payloads().size() == 1; }));
    // Delivery empties the store, so a later subscriber would not get "first" again.
    EXPECT_EQ(_bridge.HeldCount("topic"), 0u);

    // Sent before "second" on the same socket. Once "second" has arrived the bridge has dealt with
    // this one too, so the count for "other" can be checked without waiting.
    publisher.Publish("other", "not for it");
    publisher.Publish("topic", "second");
    ASSERT_TRUE(Eventually([&] { return subscriber.Payloads().size() == 2; }));
    EXPECT_EQ(subscriber.Payloads(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(_bridge.HeldCount("other"), 1u);
}

TEST_F(BridgeServerTest, ForgetsTheSubscriptionsOfAClosedSocket) {
    BridgeSocket publisher(Options(), nullptr, nullptr);
    {
        Listener subscriber(Options());
        subscriber.Socket().Subscribe("topic");
        ASSERT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 2; }));
    }
    // The bridge notices a closed socket with some delay. Publishing sooner could hand the message
    // to the socket that is going away.
    ASSERT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 1; }));
    publisher.Publish("topic", "held again");
    // Being held, and not forwarded, is the sign that no subscription to the topic remains.
    EXPECT_TRUE(Eventually([&] { return _bridge.HeldCount("topic") == 1; }));
}

TEST_F(BridgeServerTest, ASocketIgnoresStrayFramesAndResubscribesAfterARestartOnTheSamePort) {
    Listener subscriber(Options());
    subscriber.Socket().Subscribe("topic");
    ASSERT_TRUE(Eventually([&] { return subscriber.Opens() == 1 && _bridge.OpenSockets() == 1; }));
    // Three frames the socket must drop: text that is not JSON, an acknowledgement, and a
    // publication to a topic it never subscribed to. The payload checks at the end would reveal
    // any that reached the listener.
    _bridge.SendToAll("Socket message is invalid");
    _bridge.SendToAll(SocketMessage::Acknowledgement("topic").ToJson());
    _bridge.SendToAll(SocketMessage::Publication("someone-else", "x").ToJson());

    const auto port = _bridge.Port();
    _bridge.Stop();
    // The socket is now asleep on the manual clock before its next attempt. Advancing earlier
    // could move the time before that sleep has begun, and the socket would stay asleep.
    ASSERT_TRUE(_clock.WaitForSleepers(1));
    // Started again before the clock moves, so the attempt that follows finds the bridge
    // listening.
    _bridge.Start();
    EXPECT_EQ(_bridge.Port(), port);
    _clock.Advance(std::chrono::seconds(1));
    ASSERT_TRUE(Eventually([&] { return subscriber.Opens() == 2; }));

    // The listener has not called Subscribe again, so the message can reach it only if the socket
    // renewed the subscription itself.
    BridgeSocket publisher(Options(), nullptr, nullptr);
    publisher.Publish("topic", "after the restart");
    ASSERT_TRUE(Eventually([&] { return subscriber.Payloads().size() == 1; }));
    EXPECT_EQ(subscriber.Payloads().front(), "after the restart");
}

TEST(BridgeServerTls, ServesWssToClientsThatTrustItsCertificateOnly) {
    BridgeServerOptions serverOptions;
    serverOptions.tls = true;
    BridgeServer bridge(serverOptions);
    bridge.Start();
    ASSERT_TRUE(bridge.Url().starts_with("https://127.0.0.1:"));
    // The port in the name keeps bridges that run at the same time from sharing a certificate
    // file.
    const auto caFile = std::filesystem::temp_directory_path() / ("wc-bridge-ca-" + std::to_string(bridge.Port()) + ".pem");
    // The temporary stream closes with the statement, so the file is complete before a socket
    // reads it.
    std::ofstream(caFile) << bridge.CertificatePem();

    // Made before the sockets, so that it sees the very first failure to connect.
    engine::LogCapture log;
    engine::ManualClock clock;
    Listener untrusting(SocketOptions(bridge.Url(), {}, &clock));
    Listener trusting(SocketOptions(bridge.Url(), caFile, &clock));
    trusting.Socket().Subscribe("topic");
    untrusting.Socket().Subscribe("topic");
    ASSERT_TRUE(Eventually([&] { return trusting.Opens() == 1; }));
    // Waits for a refused attempt. Otherwise zero opens below might only mean that the socket had
    // not tried yet.
    ASSERT_TRUE(Eventually([&] { return log.Contains("could not connect"); }));

    BridgeSocket publisher(SocketOptions(bridge.Url(), caFile, &clock), nullptr, nullptr);
    publisher.Publish("topic", "sealed");
    ASSERT_TRUE(Eventually([&] { return trusting.Payloads().size() == 1; }));
    EXPECT_EQ(untrusting.Opens(), 0);
    EXPECT_TRUE(untrusting.Payloads().empty());
    std::filesystem::remove(caFile);
}

}  // namespace
}  // namespace devworld
