/*
 * Ties one WalletConnect session to the life of a component. Initialize looks up the default
 * wallet, then starts the session, whose first socket open sets the prepared flag and raises the
 * static event. OpenDeepLink and Disconnect work on that session, and TearDown closes it from
 * either OnDestroy or the destructor.
 */
#include "services/walletconnect/WalletConnect.h"

#include "services/walletconnect/ConnectionUri.h"
#include "services/walletconnect/SecureErase.h"
#include "services/walletconnect/WalletRegistry.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

#include <stdexcept>

namespace services {

using engine::Log;

engine::Event<> WalletConnect::Prepared;

WalletConnect::WalletConnect(WalletConnectOptions options) : _options(std::move(options)) {}

// The prepared flag is not passed on: the copy gets its own from the member initialiser, so the
// two clients never share one.
WalletConnect::WalletConnect(const WalletConnect& other) : ComponentOf(other), _options(other._options) {}

WalletConnect::~WalletConnect() { TearDown(); }

bool WalletConnect::Initialize() {
    if (_session) {
        Log::Error("WalletConnect: the client is already initialised.");
        return false;
    }
    if (_options.bridgeUrl.empty()) {
        Log::Error("WalletConnect: no bridge is set (walletconnect.bridge_url).");
        return false;
    }
    try {
        const auto registry = WalletRegistry::Load(_options.walletRegistryFile);
        const WalletEntry* wallet = registry.Find(_options.defaultWallet);
        if (wallet == nullptr) {
            Log::Error("WalletConnect: the default wallet '" + _options.defaultWallet + "' is not in the wallet registry " +
                       _options.walletRegistryFile.string() + ".");
            return false;
        }
        _defaultWallet = *wallet;
        // The callback runs on the socket thread and may outlive this client, so it captures the
        // name and the shared flag by value, not this.
        _session = WalletConnectSession::Start(_options, [name = wallet->name, prepared = _prepared] {
            Log::Info("WalletConnect: prepared, default wallet " + name + ".");
            // Set before the event is raised, so that a listener asking IsPrepared from its
            // handler already sees true.
            prepared->store(true);
            Prepared.Raise();
        });
    } catch (const std::exception& error) {
        Log::Error(std::string("WalletConnect: ") + error.what());
        return false;
    }
    return true;
}

bool WalletConnect::OpenDeepLink() const {
    std::string uri = _session ? _session->URI() : std::string();
    if (uri.empty()) {
        Log::Warning("WalletConnect: there is no live session whose link could be opened.");
        return false;
    }
    Log::Info("WalletConnect: opening " + ConnectionUri::Redacted(uri));
    const bool opened = engine::Application::OpenURL(uri);
    SecureErase(uri);
    return opened;
}

void WalletConnect::Disconnect() {
    // The session object stays in place after it ends, so Initialize keeps refusing on this
    // client.
    if (_session) _session->Disconnect();
}

void WalletConnect::OnDestroy() { TearDown(); }

// Runs twice when OnDestroy precedes the destructor; the second call finds no session and returns.
// Pointers obtained from Session() must not be used afterwards.
void WalletConnect::TearDown() {
    if (!_session) return;
    _session->Close();
    _session.reset();
}

}  // namespace services
