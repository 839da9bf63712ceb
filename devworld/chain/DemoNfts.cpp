/*
 * Builds a fixed set of demo tokens and writes each one to both the contract and the NFT host.
 * Tokens() is the single source, so the ids, the on-chain records and the published metadata
 * agree. Seed needs a listening host, because it asks the host for each token's URI before storing
 * it.
 */
#include "devworld/chain/DemoNfts.h"

#include <stdexcept>

namespace devworld {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLockedTokenId = "31";

struct DemoToken {
    HostedNft nft;
    // Subtracted from the seeding time to give the birth time. The locked token's 10 minutes are
    // 600 seconds, inside the default lock of 3600; the next youngest, at 48 hours, is well past
    // it.
    std::chrono::system_clock::duration age;
};

std::vector<DemoToken> Tokens() {
    const auto colour = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) { return engine::Color::FromBytes(r, g, b); };
    return {
        {{"12", "Founder's Wings", "Handed to the first controllers of Skyport's tower.",
          {{"Rarity", "Legendary"}, {"Terminal", "A"}}, colour(46, 134, 222)},
         std::chrono::hours(24 * 30)},
        {{kLockedTokenId, "Fresh Hangar", "Rolled out today; it can fly once its lock period is over.",
          {{"Rarity", "Common"}, {"Terminal", "C"}}, colour(39, 174, 96)},
         10min},
        {{"7", "Night Shift", "For keeping the runway lit after dark.",
          {{"Rarity", "Rare"}, {"Terminal", "B"}}, colour(142, 68, 173)},
         std::chrono::hours(48)},
    };
}

}  // namespace

std::vector<std::string> DemoNfts::TokenIds() {
    std::vector<std::string> ids;
    for (const auto& token : Tokens()) ids.push_back(token.nft.tokenId);
    return ids;
}

std::string DemoNfts::LockedTokenId() { return kLockedTokenId; }

void DemoNfts::Seed(AssociationContract& contract, NftHost& host, std::chrono::system_clock::time_point now,
                    std::string_view walletAddress) {
    if (host.Port() == 0) {
        throw std::logic_error("The NFT host must be listening before the demo NFTs are seeded");
    }
    contract.SetGameplayLock(AssociationContract::kDefaultGameplayLockSeconds);
    for (const auto& token : Tokens()) {
        ChainToken chainToken;
        chainToken.id = token.nft.tokenId;
        chainToken.owner = std::string(walletAddress);
        chainToken.uri = host.MetadataUrl(token.nft.tokenId);
        // The age is taken off first and the result cut to whole milliseconds: 10 minutes before
        // 1700000000000 is 1699999400000.
        const auto born = std::chrono::duration_cast<std::chrono::milliseconds>((now - token.age).time_since_epoch());
        chainToken.dob = std::to_string(born.count());
        contract.AddToken(chainToken);
        // AddToken replaces a token but Associate appends, so seeding the same contract twice for
        // one wallet lists each id twice.
        contract.Associate(walletAddress, token.nft.tokenId);
        host.Publish(token.nft);
    }
}

}  // namespace devworld
