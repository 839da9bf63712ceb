#include "services/walletconnect/ConnectionUri.h"
#include "services/walletconnect/PayloadCipher.h"
#include "services/walletconnect/SessionMessages.h"
#include "tests/walletconnect/WalletConnectFixture.h"

#include "services/evm/Hex.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <cctype>

namespace services::test {
namespace {

using devworld::WalletSession;

TEST_F(WalletConnectFixture, CompletesASessionOnTheChainTheWalletChooses) {
    for (const int chain : {137, 1}) {
        SCOPED_TRACE(chain);
        _record.Clear();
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
    EXPECT_TRUE(client.Session()->URI().empty());
    EXPECT_FALSE(client.OpenDeepLink());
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
    EXPECT_FALSE(_client->Session()->Disconnect());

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
    _bridge.Start();
    _clock.Advance(std::chrono::seconds(1));
    ASSERT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 2; }));

    ASSERT_TRUE(WalletSession()->SwitchChain(1));
    ASSERT_TRUE(Eventually([&] { return _record.UpdatedChains() == std::vector<int>{1}; }));
    ASSERT_TRUE(_client->Session()->Disconnect());
    EXPECT_TRUE(Eventually([&] { return WalletSession()->CurrentState() == WalletSession::State::Ended; }));
    EXPECT_TRUE(Eventually([&] { return _record.Ends() == std::vector<SessionEnd>{SessionEnd::EndedByUs}; }));
}

TEST_F(WalletConnectFixture, DropsForgedAndMalformedMessagesAndKeepsTheSession) {
    StartWallet();
    StartClient();
    const auto key = *Hex::Decode(ConnectionUri::Parse(_client->Session()->URI())->keyHex);
    Connect();
    engine::LogCapture log;

    const std::string clientId = _client->Session()->ClientId();
    const PayloadCipher rightKey(key);
    const PayloadCipher wrongKey(std::vector<std::uint8_t>(32, 7));
    const std::string end = SessionMessages::EndOfSession(1);
    auto tampered = nlohmann::json::parse(rightKey.Seal(end));
    std::string mac = tampered["hmac"];
    mac[0] = mac[0] == 'a' ? 'b' : 'a';
    tampered["hmac"] = mac;

    BridgeSocket intruder(BridgeSocketOptions{_bridge.Url(), {}, &_clock, std::chrono::milliseconds(1000)}, nullptr, nullptr);
    intruder.Publish(clientId, tampered.dump());
    intruder.Publish(clientId, wrongKey.Seal(end));
    intruder.Publish(clientId, "{not json");
    intruder.Publish(clientId, rightKey.Seal("[\"no rpc\"]"));
    intruder.Publish(clientId, rightKey.Seal(R"({"id":9,"jsonrpc":"2.0","method":"wc_sessionUpdate","params":[{"chainId":1}]})"));
    _bridge.SendToAll("Socket message is invalid");
    ASSERT_TRUE(Eventually([&] { return log.Count("WalletConnect: dropped") == 5; }));
    EXPECT_EQ(log.Count("the HMAC does not match"), 2u);

    ASSERT_TRUE(WalletSession()->SwitchChain(1));
    ASSERT_TRUE(Eventually([&] { return _record.UpdatedChains().size() == 1; }));
    EXPECT_TRUE(_client->Session()->IsConnected());
    EXPECT_TRUE(_record.Ends().empty());
}

TEST_F(WalletConnectFixture, NoLogLineCarriesTheSessionKey) {
    engine::LogCapture log;
    StartWallet();
    StartClient();
    const std::string uri = _client->Session()->URI();
    std::string key = ConnectionUri::Parse(uri)->keyHex;
    Connect();
    ASSERT_TRUE(_client->Session()->Disconnect());
    ASSERT_TRUE(Eventually([&] { return _record.Ends().size() == 1; }));

    std::string upperKey = key;
    for (char& c : upperKey) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto records = log.Records();
    for (const auto& record : records) {
        EXPECT_EQ(record.message.find(key), std::string::npos) << "a log line holds the key";
        EXPECT_EQ(record.message.find(upperKey), std::string::npos) << "a log line holds the key";
    }
    // The URI itself was logged, without its key.
    EXPECT_TRUE(log.Contains(ConnectionUri::Redacted(uri)));
    EXPECT_TRUE(log.Contains("Devworld wallet: joining"));
}

TEST_F(WalletConnectFixture, AnUnusableConfigurationIsReportedAndNeverPrepares) {
    engine::LogCapture log;
    struct Case {
        const char* name;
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
        WalletConnect client(options);
        EXPECT_FALSE(client.Initialize());
        EXPECT_EQ(client.Session(), nullptr);
        EXPECT_TRUE(log.Contains(test.logged));
    }
    EXPECT_EQ(_prepared, 0);
}

TEST_F(WalletConnectFixture, ACopyOfTheTemplateStartsFreshAndIsTornDownAtOnce) {
    devworld::HeadlessDecisionOptions decision;
    decision.neverAnswer = true;
    StartWallet(decision);
    auto templateObject = engine::GameObject::CreateDetached("WalletConnect");
    templateObject->AddComponent<WalletConnect>(ClientOptions());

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
    ASSERT_TRUE(Eventually([&] { return WalletSession() && WalletSession()->CurrentState() == WalletSession::State::Deciding; }));

    engine::Object::DestroyImmediate(copy);
    EXPECT_TRUE(Eventually([&] { return _bridge.OpenSockets() == 1; }));
    EXPECT_TRUE(_record.Ends().empty());
    EXPECT_EQ(templateObject->GetComponent<WalletConnect>()->Session(), nullptr);
}

}  // namespace
}  // namespace services::test
