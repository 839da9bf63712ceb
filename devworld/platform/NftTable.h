#pragma once

#include <map>
#include <mutex>
#include <string>

#include "devworld/platform/SeededNft.h"
#include "engine/platform/Background.h"
#include "platform/rpc/drelt_types.h"

namespace devworld {

// The platform's view of NFT earnings. An NFT nobody seeded has earned nothing and has no window left.
class NftTable {
public:
    explicit NftTable(engine::Clock& clock);

    // Adds the NFT, or replaces what was known of it.
    void Seed(const SeededNft& nft);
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
