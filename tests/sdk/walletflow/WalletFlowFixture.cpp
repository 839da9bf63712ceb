/*
 * Stands in for the phone around the SDK: it runs a local chain, takes the links the SDK opens,
 * hands them to a wallet app and writes each controller event into one list of texts. SetUp only
 * prepares this; tests choose settings, saved data and wallet first and then start the app
 * themselves. The waiting helpers run frames until a given text has been recorded.
 */
#include "tests/sdk/walletflow/WalletFlowFixture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "sdk/core/ErrorReason.h"
#include "sdk/public/TarvixStartup.h"

namespace walletflowtest {

using Tarvix::TarvixController;

void WalletFlowFixture::SetUp() {
    SdkStartupFixture::SetUp();
    chain.Start();
    engine::Settings::Set("evm.rpc_urls", chain.EndpointUrlList());
    // The phone hands every "wc" link to the wallet app, if one is installed.
    engine::Application::RegisterUrlHandler("wc", [this](const std::string& url) {
        // Counted before the wallet check, so a link opened with no wallet installed is still
        // noticed.
        ++linksOpened;
        if (wallet) wallet->HandleUrl(url);
    });

    // All events share one list, which keeps their order across types. Tests compare these exact
    // texts, so changing one here means changing them too.
    TarvixController::WalletPrepared.Subscribe([this] { raised.push_back("prepared"); });
    TarvixController::SocketDisconnected.Subscribe([this] { raised.push_back("socket disconnected"); });
    TarvixController::WalletConnectedToPolygon.Subscribe(
        [this](const std::string& address) { raised.push_back("polygon " + address); });
    TarvixController::WalletConnectedToNotPolygon.Subscribe([this](const std::string& address, std::int32_t chainId) {
        raised.push_back("not polygon " + address + " " + std::to_string(chainId));
    });
    TarvixController::WalletDisconnected.Subscribe(
        [this](const std::string& address) { raised.push_back("disconnected " + address); });
    // The reason is recorded as its number, giving texts such as "error 1".
    TarvixController::Error.Subscribe(
        [this](Tarvix::ErrorReason reason) { raised.push_back("error " + std::to_string(static_cast<int>(reason))); });
}

void WalletFlowFixture::TearDown() {
    // The SDK goes first, and with it the client and its socket.
    Tarvix::ShutDown();
    // The handler captures this fixture and uses its wallet, so it is removed before the wallet is
    // destroyed.
    engine::Application::UnregisterUrlHandler("wc");
    wallet.reset();
    SdkStartupFixture::TearDown();
    chain.Stop();
}

void WalletFlowFixture::UseWallet(devworld::HeadlessDecisionOptions decision) {
    // Destroys the wallet installed before, if there was one; later links go to the new one.
    wallet = std::make_unique<devworld::WalletApp>(std::make_shared<devworld::HeadlessDecision>(decision));
}

void WalletFlowFixture::StartSdk() {
    StartApp();
    // Waits for the socket as well as the SDK, so that tests can open the link right away.
    ASSERT_TRUE(RunUntil([] { return TarvixController::IsSdkInitialized() && TarvixController::IsSocketConnected(); }));
}

// Passes over clients that have no session and returns null if none has one. Tests use the result
// directly, so they call this once the SDK is started.
services::WalletConnect* WalletFlowFixture::LiveClient() {
    for (services::WalletConnect* client :
         Root().GetGameObject()->GetComponentsInChildren<services::WalletConnect>(true)) {
        if (client->Session() != nullptr) return client;
    }
    return nullptr;
}

void WalletFlowFixture::Pause() { engine::SceneManager::BroadcastApplicationPause(true); }

void WalletFlowFixture::Resume() { engine::SceneManager::BroadcastApplicationPause(false); }

// Counts from the start of the test or the last clearing of the list, so a text that is already
// recorded ends the wait at once.
bool WalletFlowFixture::RunUntilRaised(const std::string& text, int times) {
    return RunUntil([&] { return CountRaised(text) >= times; });
}

int WalletFlowFixture::CountRaised(const std::string& text) const {
    // Matches whole texts: "polygon" with an address does not count a "not polygon" event for the
    // same address.
    return static_cast<int>(std::count(raised.begin(), raised.end(), text));
}

}  // namespace walletflowtest
