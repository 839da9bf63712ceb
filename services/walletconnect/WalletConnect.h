#pragma once

#include "services/walletconnect/WalletConnectOptions.h"
#include "services/walletconnect/WalletConnectSession.h"
#include "services/walletconnect/WalletEntry.h"

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"

#include <memory>
#include <optional>

namespace services {

// The WalletConnect v1 client as a component. A template holds only the configuration; a copy
// made with Instantiate is initialised, and from then on waits for a wallet: it has a session
// with its connection URI and the request already on the bridge. Destroying the component (or
// the client) tears the session down at once.
class WalletConnect final : public engine::ComponentOf<WalletConnect> {
public:
    // Raised, on the client's socket thread, once per initialised client: its default wallet
    // entry is resolved and its bridge socket is open, so the connection URI can be opened.
    static engine::Event<> Prepared;

    explicit WalletConnect(WalletConnectOptions options = WalletConnectOptions::FromSettings());
    // A copy takes the configuration only; it starts uninitialised.
    WalletConnect(const WalletConnect& other);
    ~WalletConnect() override;

    // Resolves the default wallet from the registry and starts the session. False, with the
    // reason logged, when the configuration is unusable or the client was already initialised.
    bool Initialize();

    // Null until Initialize succeeded.
    WalletConnectSession* Session() const { return _session.get(); }
    const std::optional<WalletEntry>& DefaultWallet() const { return _defaultWallet; }
    const WalletConnectOptions& Options() const { return _options; }

    // Hands the session's connection URI, unchanged, to Application::OpenURL so that the app
    // handling the "wc" scheme comes to the front. False when there is no live session or nothing
    // took the URI.
    bool OpenDeepLink() const;
    // Ends the session when it is connected; the session's Disconnected event follows.
    void Disconnect();

protected:
    void OnDestroy() override;

private:
    void TearDown();

    WalletConnectOptions _options;
    std::optional<WalletEntry> _defaultWallet;
    std::shared_ptr<WalletConnectSession> _session;
};

}  // namespace services
