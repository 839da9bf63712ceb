/*
 * Runs whole sessions between the client and the devworld wallet over a real loopback bridge:
 * approval, rejection, a chain switch, an end from either side, and teardown. Tests act on one
 * side and poll for the effect on the other, because messages cross sockets and threads. Reconnect
 * delays run on the manual clock, so tests with a bridge outage first wait for the sockets to
 * sleep and then advance it. Others send messages the client has to drop, search the log for the
 * session key, spoil the configuration, or copy a client from a template.
 */
#include "services/walletconnect/ConnectionUri.h"
#include "services/walletconnect/PayloadCipher.h"
#include "services/walletconnect/SessionMessages.h"
#include "tests/walletconnect/WalletConnectFixture.h"

#include "services/evm/Hex.h"

#include "engine/core/ComponentOf.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace services::test {
namespace {

using devworld::WalletSession;

TEST_F(WalletConnectFixture, CompletesASessionOnTheChainTheWalletChooses) {
    // The client asks for 137 in both rounds; in the second the wallet answers with 1, and the
    // session has to take the wallet's choice.
    for (const int chain : {137, 1}) {
        SCOPED_TRACE(chain);
        _record.Clear();
        // StartClient waits for exactly one Prepared event, so the count left over from the first
        // round would make the second wait fail.
        _prepared = 0;
        devworld::HeadlessDecisionOptions decision;
        decision.chainId = chain;
        StartWallet(decision);
        WalletConnect& client = StartClient();
        EXPECT_EQ(client.DefaultWallet()->name, "MetaMask");
        const std::string uri = client.Session()->URI();
        EXPECT_TRUE(uri.starts_with("wc:"));
        EXPECT_NE(uri.find("@1?bridge=http%3A%2F%2F127.0.0.1%3A"), std::string::npos);

        Connect();
        const WalletConnectSession& session = *client.Session();
        EXPECT_EQ(_record.ConnectedChains(), std::vector<int>{chain});
        EXPECT_TRUE(session.IsConnected());
        EXPECT_EQ(session.Accounts(), std::vector<std::string>{kAccount});
        EXPECT_EQ(session.ChainId(), chain);
        EXPECT_EQ(session.NetworkId(), 0);
        ASSERT_TRUE(session.WalletMetadata());
        EXPECT_EQ(session.WalletMetadata()->url, devworld::WalletApp::Metadata().url);
        EXPECT_EQ(WalletSession()->DappMeta().name, "Skyport");
        EXPECT_TRUE(_record.Ends().empty());
        // This round's client goes before the next round clears the record and replaces the
        // wallet.
        _client.reset();
    }
}

TEST_F(WalletConnectFixture, ARejectionEndsTheSessionAndItsUri) {
    devworld::HeadlessDecisionOptions decision;
    decision.reject = true;
    StartWallet(decision);
    WalletConnect& client = StartClient();
    ASSERT_TRUE(client.OpenDeepLink());
    ASSERT_TRUE(Eventually([&] { return _record.Ends().size() == 1; }));
    EXPECT_EQ(_record.Ends().front(), SessionEnd::Rejected);
    EXPECT_TRUE(_record.ConnectedChains().empty());
    EXPECT_EQ(client.Session()->CurrentState(), WalletConnectSession::State::Ended);
    // The ended session gives up its URI, and with it the link, so the player cannot open a
    // request that was already refused.
    EXPECT_TRUE(client.Session()->URI().empty());
    EXPECT_FALSE(client.OpenDeepLink());
    // The two sides change state independently, so the wallet may get there a little after the
    // client.
    EXPECT_TRUE(Eventually([&] { return WalletSession()->CurrentState() == WalletSession::State::Rejected; }));
}

TEST_F(WalletConnectFixture, EitherSideEndsTheSessionAndTheOtherLearnsIt) {
    StartWallet();
    StartClient();
    Connect();
    ASSERT_TRUE(_client->Session()->Disconnect());
    ASSERT_TRUE(Eventually([&] { return _record.Ends().size() == 1; }));
    EXPECT_EQ(_record.Ends().front(), SessionEnd::EndedByUs);
    EXPECT_TRUE(Eventually([&] { return WalletSession()->CurrentState() == WalletSession::State::Ended; }));
    // The session is already over, so a second Disconnect reports false and leaves the recorded
    // ends alone.
    EXPECT_FALSE(_client->Session()->Disconnect());

    // The same wallet app serves a second session. The first one's events and its Prepared count
    // have to go, or the waits for exactly one would never hold.
    _record.Clear();
    _prepared = 0;
    StartClient();
    Connect();
    ASSERT_TRUE(_wallet->EndSession());
    ASSERT_TRUE(Eventually([&] { return _record.Ends().size() == 1; }));
    EXPECT_EQ(_record.Ends().front(), SessionEnd::EndedByWallet);
    EXPECT_FALSE(_client->Session()->IsConnected());
    EXPECT_EQ(_record.ConnectedChains().size(), 1u);
}

TEST_F(WalletConnectFixture, FollowsTheWalletToAnotherChain) {
    StartWallet();
    StartClient();
    Connect();
    // The wallet starts this change, and the client learns of it through a session update that
    // carries the new chain and the same account.
    ASSERT_TRUE(WalletSession()->SwitchChain(1));
    ASSERT_TRUE(Eventually([&] { return _record.UpdatedChains().size() == 1; }));
    EXPECT_EQ(_record.UpdatedChains().front(), 1);
    EXPECT_EQ(_client->Session()->ChainId(), 1);
    EXPECT_EQ(_client->Session()->Accounts(), std::vector<std::string>{kAccount});
}

TEST_F(WalletConnectFixture, SurvivesABridgeRestartMidSession) {
    StartWallet();
    StartClient();
    Connect();
    _bridge.Stop();
    // Both the client's and the wallet's sockets wait to reconnect.
    ASSERT_TRUE(_clock.WaitForSleepers(2));
    // The bridge has to listen again before the clock moves. The other way round, the sockets
    // would wake, try a bridge that is still down, and use up the second the test grants them.
    _bridge.Start();
    _clock.Advance(std::chrono::seconds(1));
    // Two open sockets mean that both sides are back, so the switch below tests the resumed
    // session and not the outage.
    ASSERT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 2; }));

    ASSERT_TRUE(WalletSession()->SwitchChain(1));
    // Comparing the whole list also rules out an update that is delivered twice after the
    // reconnect.
    ASSERT_TRUE(Eventually([&] { return _record.UpdatedChains() == std::vector<int>{1}; }));
    ASSERT_TRUE(_client->Session()->Disconnect());
    EXPECT_TRUE(Eventually([&] { return WalletSession()->CurrentState() == WalletSession::State::Ended; }));
    EXPECT_TRUE(Eventually([&] { return _record.Ends() == std::vector<SessionEnd>{SessionEnd::EndedByUs}; }));
}

// The player disconnects while the bridge is down and both sockets wait to reconnect.
class EndWhileReconnectingTest : public WalletConnectFixture {
protected:
    // Disconnect is accepted although nothing can be sent yet. Each test then decides whether the
    // bridge returns in time for the queued message.
    void DisconnectWhileTheBridgeIsDown() {
        StartWallet();
        StartClient();
        Connect();
        _bridge.Stop();
        ASSERT_TRUE(_clock.WaitForSleepers(2));
        ASSERT_TRUE(_client->Session()->Disconnect());
    }
};

TEST_F(EndWhileReconnectingTest, TheEndOfSessionGoesOutOnceTheSocketIsBack) {
    DisconnectWhileTheBridgeIsDown();
    _bridge.Start();
    _clock.Advance(std::chrono::seconds(1));

    EXPECT_TRUE(Eventually([&] { return WalletSession()->CurrentState() == WalletSession::State::Ended; }))
        << "the wallet learns the session is over";
    EXPECT_TRUE(Eventually([&] { return _record.Ends() == std::vector<SessionEnd>{SessionEnd::EndedByUs}; }));
    // The client's socket and then the wallet's end with a close frame each.
    EXPECT_TRUE(Eventually([&] { return _bridge.ClosingHandshakes() == 2; })) << _bridge.ClosingHandshakes();
}

TEST_F(EndWhileReconnectingTest, TheEndOfSessionForABridgeThatStaysAwayIsGivenUpAfterTheWaitLimit) {
    engine::LogCapture log;
    DisconnectWhileTheBridgeIsDown();
    // The reconnects and the wait limit.
    ASSERT_TRUE(_clock.WaitForSleepers(3));
    // The limit comes from default options, the same ones the client was left with, and equals the
    // 5000 ms in the log line below. The bridge stays down, so the reconnects that wake along the
    // way find nothing.
    _clock.Advance(BridgeSocketOptions{}.closeWaitLimit);

    EXPECT_TRUE(Eventually([&] { return _record.Ends() == std::vector<SessionEnd>{SessionEnd::EndedByUs}; }));
    // The one unsent frame is the end of session that Disconnect queued.
    EXPECT_TRUE(log.Contains("did not come back within 5000 ms; 1 frame(s) were not sent."));
    EXPECT_EQ(_client->Session()->CurrentState(), WalletConnectSession::State::Ended);
}

TEST_F(WalletConnectFixture, ATornDownClientClosesItsSocketWithAHandshake) {
    StartClient();
    // No wallet runs in this test, so the single socket is the client's, and the counts below can
    // only come from its teardown.
    ASSERT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 1; }));
    _client.reset();
    EXPECT_TRUE(Eventually([&] { return _bridge.ClosingHandshakes() == 1; })) << "not a dropped connection";
    EXPECT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 0; }));
}

// Destroys the client's object in the second frame, as the SDK tears a client down on the main thread.
class TearDownInSecondFrame : public engine::ComponentOf<TearDownInSecondFrame> {
public:
    engine::GameObject* client = nullptr;

protected:
    void Update() override {
        // Counting on past 2 matters: later frames must not touch the pointer, whose object is
        // gone by then.
        if (++_frames == 2) engine::Object::DestroyImmediate(client);
    }

private:
    int _frames = 0;
};

// A host lookup that hangs until released, for at most 1.5 s.
struct HangingLookup {
    // Guards release only. The flag started is atomic because the test polls it without taking the
    // lock.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> started{false};

    void Release() {
        {
            // Setting the flag under the lock closes the gap between a waiter's check of it and
            // its going to sleep, where a notification would be lost.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }
};

TEST_F(WalletConnectFixture, TearingDownAClientWhoseHostLookupHangsNeverHoldsUpTheFrame) {
    // Shared with the resolver, whose copy keeps the mutex and the condition alive even if the
    // lookup outlasts this test's scope.
    auto lookup = std::make_shared<HangingLookup>();
    auto options = ClientOptions();
    options.bridgeUrl = "http://bridge.test:" + std::to_string(_bridge.Port());
    options.resolve = [lookup](const std::string&, const std::string&) {
        lookup->started = true;
        std::unique_lock lock(lookup->mutex);
        lookup->released.wait_for(lock, std::chrono::milliseconds(1500), [&] { return lookup->release; });
        return std::vector<std::string>{"127.0.0.1"};
    };
    engine::GameObject* clientObject = engine::GameObject::Create("WalletConnect");
    ASSERT_TRUE(clientObject->AddComponent<WalletConnect>(options)->Initialize());
    // The lookup has to be hanging before the first frame runs, or the teardown would have nothing
    // to wait for and the test would prove little.
    ASSERT_TRUE(Eventually([&] { return lookup->started.load(); }));
    engine::GameObject::Create("TearDown")->AddComponent<TearDownInSecondFrame>()->client = clientObject;

    engine::FrameLoop loop;
    std::chrono::steady_clock::duration longestFrame{};
    // Four frames put the teardown in the second and leave two after it. A teardown that waited
    // for the lookup would stretch one frame towards 1500 ms, far beyond the 100 ms allowed.
    for (int frame = 0; frame < 4; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrames(1, 1.0 / 60.0);
        longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - start);
    }
    EXPECT_LT(longestFrame, std::chrono::milliseconds(100));

    // The lookup's late answer reaches nothing of the client that is gone.
    lookup->Release();
    // Something that must not happen cannot be polled for, so the released lookup gets a fixed 50
    // ms in which to do harm.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(_prepared, 0);
    EXPECT_EQ(_bridge.OpenSockets(), 0u);
}

TEST_F(WalletConnectFixture, DropsForgedAndMalformedMessagesAndKeepsTheSession) {
    StartWallet();
    StartClient();
    // The URI carries the key that both sides share, so the test can seal messages exactly as the
    // wallet would.
    const auto key = *Hex::Decode(ConnectionUri::Parse(_client->Session()->URI())->keyHex);
    Connect();
    engine::LogCapture log;

    const std::string clientId = _client->Session()->ClientId();
    const PayloadCipher rightKey(key);
    const PayloadCipher wrongKey(std::vector<std::uint8_t>(32, 7));
    const std::string end = SessionMessages::EndOfSession(1);
    auto tampered = nlohmann::json::parse(rightKey.Seal(end));
    std::string mac = tampered["hmac"];
    // Changes the first digit to one that surely differs and is still hexadecimal: "3f..." becomes
    // "af...", and "af..." becomes "bf...". The message stays well formed and fails on the
    // comparison alone.
    mac[0] = mac[0] == 'a' ? 'b' : 'a';
    tampered["hmac"] = mac;

    BridgeSocketOptions intruderOptions;
    intruderOptions.bridgeUrl = _bridge.Url();
    intruderOptions.clock = &_clock;
    BridgeSocket intruder(intruderOptions, nullptr, nullptr);
    // The client's id is the topic it listens on, so these reach it like messages from the wallet.
    // The first two fail the HMAC, one through its altered digit and one through the other key,
    // which accounts for the two lines counted below.
    intruder.Publish(clientId, tampered.dump());
    intruder.Publish(clientId, wrongKey.Seal(end));
    intruder.Publish(clientId, "{not json");
    intruder.Publish(clientId, rightKey.Seal("[\"no rpc\"]"));
    // The seal and the envelope are right here, but the parameters lack approved, so the update
    // cannot be read and must not move the chain to 1.
    intruder.Publish(clientId, rightKey.Seal(R"({"id":9,"jsonrpc":"2.0","method":"wc_sessionUpdate","params":[{"chainId":1}]})"));
    _bridge.SendToAll("Socket message is invalid");
    ASSERT_TRUE(Eventually([&] { return log.Count("WalletConnect: dropped") == 5; }));
    EXPECT_EQ(log.Count("the HMAC does not match"), 2u);

    // A genuine switch to the same chain still gets through, which shows that the drops left the
    // session and its socket working.
    ASSERT_TRUE(WalletSession()->SwitchChain(1));
    ASSERT_TRUE(Eventually([&] { return _record.UpdatedChains().size() == 1; }));
    EXPECT_TRUE(_client->Session()->IsConnected());
    EXPECT_TRUE(_record.Ends().empty());
}

TEST_F(WalletConnectFixture, NoLogLineCarriesTheSessionKey) {
    // Capturing starts before the wallet and the client exist, so the lines they write while
    // connecting are searched too.
    engine::LogCapture log;
    StartWallet();
    StartClient();
    const std::string uri = _client->Session()->URI();
    std::string key = ConnectionUri::Parse(uri)->keyHex;
    Connect();
    ASSERT_TRUE(_client->Session()->Disconnect());
    ASSERT_TRUE(Eventually([&] { return _record.Ends().size() == 1; }));

    // The key is hexadecimal text and could be printed in either case, so both spellings are
    // looked for.
    std::string upperKey = key;
    for (char& c : upperKey) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto records = log.Records();
    for (const auto& record : records) {
        EXPECT_EQ(record.message.find(key), std::string::npos) << "a log line holds the key";
        EXPECT_EQ(record.message.find(upperKey), std::string::npos) << "a log line holds the key";
    }
    // The URI itself was logged, without its key.
    EXPECT_TRUE(log.Contains(ConnectionUri::Redacted(uri)));
    // Finding these two lines also shows that both sides did log, so the search above did not pass
    // on an empty list.
    EXPECT_TRUE(log.Contains("Devworld wallet: joining"));
}

TEST_F(WalletConnectFixture, AnUnusableConfigurationIsReportedAndNeverPrepares) {
    engine::LogCapture log;
    struct Case {
        const char* name;
        // Each case takes options that work and breaks one of them, so the logged reason can only
        // come from that change.
        std::function<void(WalletConnectOptions&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"no bridge", [](WalletConnectOptions& o) { o.bridgeUrl.clear(); }, "no bridge is set"},
        {"bridge not http or ws", [](WalletConnectOptions& o) { o.bridgeUrl = "ftp://127.0.0.1:1"; }, "is not an http(s) or ws(s) URL"},
        {"unknown default wallet", [](WalletConnectOptions& o) { o.defaultWallet = "rainbow"; }, "'rainbow' is not in the wallet registry"},
        {"no registry", [](WalletConnectOptions& o) { o.walletRegistryFile = "/nonexistent/wallets.json"; }, "could not be opened"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto options = ClientOptions();
        test.spoil(options);
        // A local client, so each case starts from a new one. The log is kept across the cases,
        // which is why each looks for wording of its own.
        WalletConnect client(options);
        EXPECT_FALSE(client.Initialize());
        EXPECT_EQ(client.Session(), nullptr);
        EXPECT_TRUE(log.Contains(test.logged));
    }
    EXPECT_EQ(_prepared, 0);
}

TEST_F(WalletConnectFixture, ACopyOfTheTemplateStartsFreshAndIsTornDownAtOnce) {
    devworld::HeadlessDecisionOptions decision;
    // An unanswered request keeps the wallet in Deciding, so the copy can be destroyed while its
    // request is still open.
    decision.neverAnswer = true;
    StartWallet(decision);
    auto templateObject = engine::GameObject::CreateDetached("WalletConnect");
    templateObject->AddComponent<WalletConnect>(ClientOptions());

    // The copy takes over the template's options but no session, so it has to be initialised
    // itself, and that works only once.
    engine::GameObject* copy = engine::Object::Instantiate(*templateObject);
    auto* client = copy->GetComponent<WalletConnect>();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Session(), nullptr);
    EXPECT_EQ(client->Options().bridgeUrl, _bridge.Url());
    ASSERT_TRUE(client->Initialize());
    EXPECT_FALSE(client->Initialize());
    _record.Watch(*client->Session());
    ASSERT_TRUE(Eventually([&] { return _prepared == 1; }));
    ASSERT_TRUE(client->OpenDeepLink());
    // The wallet has no session until it has taken up the link, hence the null check before its
    // state is read.
    ASSERT_TRUE(Eventually([&] { return WalletSession() && WalletSession()->CurrentState() == WalletSession::State::Deciding; }));

    engine::Object::DestroyImmediate(copy);
    // The socket that stays open is the wallet's. Destroying the client closes its own without
    // reporting an end to the record.
    EXPECT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 1; }));
    EXPECT_TRUE(_record.Ends().empty());
    EXPECT_EQ(templateObject->GetComponent<WalletConnect>()->Session(), nullptr);
}

}  // namespace
}  // namespace services::test
