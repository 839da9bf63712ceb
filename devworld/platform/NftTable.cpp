#include "devworld/platform/NftTable.h"

#include <algorithm>

namespace devworld {

using Drelt::Platform::TKClient::ContractType;
using Drelt::Platform::TKClient::RewardingWindow;
using Drelt::Platform::TKClient::TokenBalance;

NftTable::NftTable(engine::Clock& clock) : _clock(clock) {}

void NftTable::Seed(const SeededNft& nft) {
    const auto windowEnd = _clock.Now() + nft.rewardingWindow;
    std::lock_guard lock(_mutex);
    _nfts[nft.nftId] = Earnings{nft.tokens, windowEnd};
}

TokenBalance NftTable::BalanceOf(const std::string& nftId) const {
    TokenBalance balance;
    balance.__set_ct(ContractType::ZOT);
    balance.__set_nftID(nftId);
    std::lock_guard lock(_mutex);
    const auto found = _nfts.find(nftId);
    balance.__set_tokens(found == _nfts.end() ? "0" : found->second.tokens);
    return balance;
}

RewardingWindow NftTable::WindowOf(const std::string& nftId) const {
    RewardingWindow window;
    window.__set_nftID(nftId);
    const auto now = _clock.Now();
    std::lock_guard lock(_mutex);
    const auto found = _nfts.find(nftId);
    const auto left = found == _nfts.end() ? engine::Clock::Duration::zero()
                                           : std::max(engine::Clock::Duration::zero(), found->second.windowEnd - now);
    window.__set_secs(std::chrono::duration_cast<std::chrono::seconds>(left).count());
    return window;
}

}  // namespace devworld
