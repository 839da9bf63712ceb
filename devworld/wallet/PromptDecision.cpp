/*
 * A one-slot handover between threads: Decide overwrites the slot and Take empties it, so each
 * request is taken at most once.
 */
#include "devworld/wallet/PromptDecision.h"

namespace devworld {

void PromptDecision::Decide(const services::SessionRequest& request, Answer answer) {
    std::lock_guard lock(_mutex);
    _pending = PendingRequest{request, std::move(answer)};
}

std::optional<PendingRequest> PromptDecision::Take() {
    std::lock_guard lock(_mutex);
    return std::exchange(_pending, std::nullopt);
}

}  // namespace devworld
