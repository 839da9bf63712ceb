#pragma once

#include "devworld/wallet/WalletDecision.h"

#include <mutex>
#include <optional>
#include <string>

namespace devworld {

// A session request waiting for the wallet's user.
struct PendingRequest {
    services::SessionRequest request;
    WalletDecision::Answer answer;
};

// Hands session requests from the wallet's socket thread to the on-screen prompt, which takes
// them on the main thread. A newer request replaces one nobody has taken yet.
class PromptDecision final : public WalletDecision {
public:
    void Decide(const services::SessionRequest& request, Answer answer) override;
    // The request that came in since the last call, if any.
    std::optional<PendingRequest> Take();

private:
    std::mutex _mutex;
    std::optional<PendingRequest> _pending;
};

}  // namespace devworld
