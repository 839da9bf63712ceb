#pragma once

#include "devworld/wallet/WalletDecision.h"
#include "devworld/wallet/WalletSession.h"
#include "services/walletconnect/BridgeSocket.h"
#include "services/walletconnect/PeerMeta.h"

#include <memory>
#include <mutex>
#include <string>

namespace devworld {

// The devworld's wallet app. Registered, it takes every "wc:" URL the process opens, as the
// wallet app on a phone does, and joins that session through the URI's bridge; a new URI
// replaces the session it had. How it answers is up to its decision.
class WalletApp {
public:
    explicit WalletApp(std::shared_ptr<WalletDecision> decision, services::BridgeSocketOptions socketOptions = {});
    ~WalletApp();  // unregisters and leaves its session without a word
    WalletApp(const WalletApp&) = delete;
    WalletApp& operator=(const WalletApp&) = delete;

    // Takes the "wc" scheme in Application's URL handlers.
    void Register();
    void Unregister();

    // Joins the session of a connection URI; false, with a log line that leaves out the key, for
    // a URL that is not one.
    bool HandleUrl(const std::string& url);

    // The session of the last URI, or null.
    std::shared_ptr<WalletSession> CurrentSession() const;
    // Ends the current session from the wallet's side; false when none is connected.
    bool EndSession();

    static services::PeerMeta Metadata();

private:
    std::shared_ptr<WalletDecision> _decision;
    services::BridgeSocketOptions _socketOptions;
    bool _registered = false;
    mutable std::mutex _mutex;
    std::shared_ptr<WalletSession> _session;
};

}  // namespace devworld
