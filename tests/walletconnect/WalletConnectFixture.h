/*
 * Sets up a bridge, a wallet app and a client in one process and records what the client's session
 * reports. A test usually starts the wallet, then the client, and then connects, which opens the
 * client's link and waits for the approval to come back over the bridge. Events can arrive on
 * other threads, so the record is locked and the helpers poll it with Eventually. The helpers wait
 * for counts of exactly one, so a test that starts a second client has to clear the record and
 * zero _prepared first.
 */
#pragma once

#include "devworld/wallet/HeadlessDecision.h"
#include "devworld/wallet/WalletApp.h"
#include "devworld/walletconnect/BridgeServer.h"
#include "services/walletconnect/WalletConnect.h"
#include "tests/engine/platform/Eventually.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace services::test {

// What a client's events reported, from whichever thread raised them.
class SessionRecord {
public:
    // The handlers keep a pointer to this record and are not unsubscribed here, so the record has
    // to outlive whatever the session may still raise.
    void Watch(WalletConnectSession& session) {
        session.Connected.Subscribe([this](const WalletConnectSession& s) {
            std::lock_guard lock(_mutex);
            _connectedChains.push_back(s.ChainId());
        });
        session.Updated.Subscribe([this](const WalletConnectSession& s) {
            std::lock_guard lock(_mutex);
            _updatedChains.push_back(s.ChainId());
        });
        session.Disconnected.Subscribe([this](const WalletConnectSession&, SessionEnd end) {
            std::lock_guard lock(_mutex);
            _ends.push_back(end);
        });
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _connectedChains.clear();
        _updatedChains.clear();
        _ends.clear();
    }

    // The getters return copies made under the lock, so a test can go through the result while
    // more events come in.
    std::vector<int> ConnectedChains() const {
        std::lock_guard lock(_mutex);
        return _connectedChains;
    }
    std::vector<int> UpdatedChains() const {
        std::lock_guard lock(_mutex);
        return _updatedChains;
    }
    std::vector<SessionEnd> Ends() const {
        std::lock_guard lock(_mutex);
        return _ends;
    }

private:
    mutable std::mutex _mutex;
    std::vector<int> _connectedChains;
    std::vector<int> _updatedChains;
    std::vector<SessionEnd> _ends;
};

// A bridge and the devworld wallet app on loopback, and a client set up to use them. Sockets
// reconnect on a manual clock.
class WalletConnectFixture : public ::testing::Test {
protected:
    static constexpr const char* kAccount = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

    void SetUp() override {
        _bridge.Start();
        // Prepared belongs to the class and not to one client, so the fixture can subscribe before
        // any client exists, and the count covers every client a test makes.
        _preparedHandle = WalletConnect::Prepared.Subscribe([this] { ++_prepared; });
    }

    void TearDown() override {
        // The handler uses this fixture, so it goes first. The client has to be reset here as
        // well: _record is declared after _client and would otherwise be destroyed before the
        // session that reports to it.
        WalletConnect::Prepared.Unsubscribe(_preparedHandle);
        _client.reset();
        _wallet.reset();
    }

    WalletConnectOptions ClientOptions() {
        WalletConnectOptions options;
        options.bridgeUrl = _bridge.Url();
        options.clientMeta = PeerMeta{"Skyport", "The idle airport game", "https://skyport.example", {"https://skyport.example/icon.png"}};
        options.chainId = 137;
        options.defaultWallet = "metamask";
        options.walletRegistryFile = engine::Settings::ResourcesDirectory() / "walletconnect" / "wallets.json";
        options.clock = &_clock;
        return options;
    }

    // Whatever clock the caller set is replaced by the fixture's. On a second call, the new app is
    // built before the assignment destroys the old one, and only then does it register.
    devworld::WalletApp& StartWallet(devworld::HeadlessDecisionOptions decision = {}) {
        decision.clock = &_clock;
        BridgeSocketOptions socket;
        socket.clock = &_clock;
        _wallet = std::make_unique<devworld::WalletApp>(std::make_shared<devworld::HeadlessDecision>(decision), socket);
        _wallet->Register();
        return *_wallet;
    }

    // An initialised client whose events are recorded, once it is prepared.
    WalletConnect& StartClient() {
        // The session exists only after Initialize, so watching it comes second. Storing the new
        // client destroys the one before.
        _client = std::make_unique<WalletConnect>(ClientOptions());
        EXPECT_TRUE(_client->Initialize());
        _record.Watch(*_client->Session());
        EXPECT_TRUE(Eventually([&] { return _prepared == 1; }));
        return *_client;
    }

    // Opens the client's link and waits for the wallet's approval.
    void Connect() {
        ASSERT_TRUE(_client->OpenDeepLink());
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(Eventually([&] { return _record.ConnectedChains().size() == 1; }));
    }

    std::shared_ptr<devworld::WalletSession> WalletSession() const { return _wallet->CurrentSession(); }

    // Declared first and so destroyed last, since the wallet's and the client's options hold its
    // address.
    engine::ManualClock _clock;
    devworld::BridgeServer _bridge;
    std::unique_ptr<devworld::WalletApp> _wallet;
    std::unique_ptr<WalletConnect> _client;
    SessionRecord _record;
    std::atomic<int> _prepared{0};
    engine::EventHandle _preparedHandle = 0;
};

}  // namespace services::test
