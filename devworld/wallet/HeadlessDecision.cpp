/*
 * Answers wallet session requests from fixed options, without a user. Decide either drops the
 * request, answers before it returns, or hands the answer to a timer that this object owns.
 */
#include "devworld/wallet/HeadlessDecision.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace devworld {

using engine::Settings;

HeadlessDecisionOptions HeadlessDecisionOptions::FromSettings() {
    HeadlessDecisionOptions options;
    // The struct's own defaults serve as fallbacks, so a missing setting leaves the default
    // account and chain in place.
    options.account = Settings::GetString("walletconnect.devworld_wallet.account", options.account);
    options.chainId = Settings::GetInt("walletconnect.devworld_wallet.chain_id", options.chainId);
    options.delay = std::chrono::milliseconds(Settings::GetInt("walletconnect.devworld_wallet.answer_delay_ms", 0));
    options.reject = Settings::GetBool("walletconnect.devworld_wallet.reject");
    options.neverAnswer = Settings::GetBool("walletconnect.devworld_wallet.never_answer");
    return options;
}

HeadlessDecision::HeadlessDecision(HeadlessDecisionOptions options) : _options(std::move(options)) {}

void HeadlessDecision::Decide(const services::SessionRequest& request, Answer answer) {
    // Takes precedence over both reject and delay.
    if (_options.neverAnswer) {
        engine::Log::Info("Devworld wallet: leaving the session request of " + request.peerMeta.name + " unanswered.");
        return;
    }
    const WalletAnswer decided{!_options.reject, _options.chainId, _options.account};
    // Without a delay the callback runs on the caller's thread, inside Decide, and no lock is
    // held.
    if (_options.delay.count() <= 0) {
        answer(decided);
        return;
    }
    // The callback owns its copies of the answer and the decision, so it uses nothing of this
    // object.
    auto timer = std::make_unique<engine::Timer>(*_options.clock, _options.delay,
                                                 [answer = std::move(answer), decided] { answer(decided); });
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(timer));
}

}  // namespace devworld
