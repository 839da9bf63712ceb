#pragma once

#include "services/walletconnect/SessionMessages.h"

#include <functional>
#include <string>

namespace devworld {

// What the wallet answers to a dApp's session request.
struct WalletAnswer {
    bool approve = false;
    int chainId = 137;
    std::string account;
};

// Decides a session request, the way the wallet's user would: headless from settings, or with a
// prompt on screen.
class WalletDecision {
public:
    using Answer = std::function<void(const WalletAnswer& answer)>;

    virtual ~WalletDecision() = default;
    // The answer may be given on any thread, at once, later or never.
    virtual void Decide(const services::SessionRequest& request, Answer answer) = 0;
};

}  // namespace devworld
