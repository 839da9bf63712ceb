#pragma once

#include "services/walletconnect/WalletConnectOptions.h"
#include "services/walletconnect/WalletConnectSession.h"
#include "services/walletconnect/WalletEntry.h"

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"

#include <atomic>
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
    // entry is resolved and its bridge socket is open, so the connection URI can be opened. The
    // signal names no client; a listener asks its own client IsPrepared, since the signal of a
    // client that was just replaced may still arrive.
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
    // This client has raised Prepared.
    bool IsPrepared() const { return _prepared->load(); }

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
    // Shared with the socket thread, which may set it while this client is being destroyed.
    std::shared_ptr<std::atomic<bool>> _prepared = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace services
