/*
 * Turns connection URIs into wallet sessions and holds on to the latest one. URLs arrive through
 * the registered handler or by a direct HandleUrl call; both parse, join and then swap the session
 * in under the mutex. Joining, and ending a session, happen outside that lock.
 */
#include "devworld/wallet/WalletApp.h"

#include "services/walletconnect/ConnectionUri.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace devworld {

namespace {
constexpr const char* kScheme = "wc";
}  // namespace

WalletApp::WalletApp(std::shared_ptr<WalletDecision> decision, services::BridgeSocketOptions socketOptions)
    : _decision(std::move(decision)), _socketOptions(std::move(socketOptions)) {}

WalletApp::~WalletApp() { Unregister(); }

void WalletApp::Register() {
    // The handler captures this, which is why the destructor unregisters.
    engine::Application::RegisterUrlHandler(kScheme, [this](const std::string& url) { HandleUrl(url); });
    _registered = true;
}

void WalletApp::Unregister() {
    // Without this check, destroying an app that never registered would remove a handler for the
    // scheme that it did not install.
    if (!_registered) return;
    engine::Application::UnregisterUrlHandler(kScheme);
    _registered = false;
}

bool WalletApp::HandleUrl(const std::string& url) {
    const auto uri = services::ConnectionUri::Parse(url);
    if (!uri) {
        engine::Log::Warning("Devworld wallet: " + services::ConnectionUri::Redacted(url) + " is not a WalletConnect connection URI.");
        return false;
    }
    auto session = WalletSession::Join(*uri, _decision, Metadata(), _socketOptions);
    // Declared outside the locked block so that the old session is released after the mutex. If
    // this was its last owner, its destructor then runs without the lock held.
    std::shared_ptr<WalletSession> replaced;
    {
        std::lock_guard lock(_mutex);
        replaced = std::exchange(_session, std::move(session));
    }
    return true;
}

std::shared_ptr<WalletSession> WalletApp::CurrentSession() const {
    std::lock_guard lock(_mutex);
    return _session;
}

bool WalletApp::EndSession() {
    // Works on its own shared_ptr, so a URI arriving meanwhile can replace the session without
    // destroying it during the call.
    const auto session = CurrentSession();
    return session && session->EndSession();
}

services::PeerMeta WalletApp::Metadata() {
    return {"Devworld Wallet", "The wallet app of the Skyport devworld", "https://wallet.devworld.example",
            {"https://wallet.devworld.example/icon.png"}};
}

}  // namespace devworld
