#pragma once

#include "devworld/wallet/WalletDecision.h"

#include "engine/platform/Background.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devworld {

struct HeadlessDecisionOptions {
    std::string account = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
    int chainId = 137;
    std::chrono::milliseconds delay{0};
    bool reject = false;
    bool neverAnswer = false;
    engine::Clock* clock = &engine::Clock::System();  // the delay runs on it

    // From walletconnect.devworld_wallet: account, chain_id, answer_delay_ms, reject, never_answer.
    static HeadlessDecisionOptions FromSettings();
};

// Answers every session request the same way, after the delay: approve with the account on the
// chain, reject, or not at all. Answers still waiting for their delay are dropped with it.
class HeadlessDecision final : public WalletDecision {
public:
    explicit HeadlessDecision(HeadlessDecisionOptions options = HeadlessDecisionOptions::FromSettings());

    void Decide(const services::SessionRequest& request, Answer answer) override;

private:
    HeadlessDecisionOptions _options;
    std::mutex _mutex;
    std::vector<std::unique_ptr<engine::Timer>> _pending;
};

}  // namespace devworld
