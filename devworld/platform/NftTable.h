#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "devworld/platform/SeededNft.h"
#include "engine/platform/Background.h"
#include "platform/rpc/drelt_types.h"

namespace devworld {

// The platform's view of NFT earnings. An NFT nobody seeded has earned nothing and has no window left.
class NftTable {
public:
    explicit NftTable(engine::Clock& clock);

    // What an NFT earns for each level completed with it selected, while its window is open.
    static constexpr std::string_view LevelReward = "2.25";

    // Adds the NFT, or replaces what was known of it. The tokens are answered as seeded, so tests
    // may seed text no real server sends.
    void Seed(const SeededNft& nft);
    // Adds LevelReward to the NFT's tokens if it is known, its window is still open and its tokens
    // are decimal text with at most two decimals; returns whether it did.
    bool CreditCompletedLevel(const std::string& nftId);
    Drelt::Platform::TKClient::TokenBalance BalanceOf(const std::string& nftId) const;
    Drelt::Platform::TKClient::RewardingWindow WindowOf(const std::string& nftId) const;

private:
    struct Earnings {
        std::string tokens;
        engine::Clock::TimePoint windowEnd;
    };

    engine::Clock& _clock;
    mutable std::mutex _mutex;
    std::map<std::string, Earnings> _nfts;
};

}  // namespace devworld
