#pragma once

#include "devworld/chain/AssociationContract.h"
#include "devworld/nfthost/NftHost.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace devworld {

// The devworld's demo NFTs, seeded alike into the chain (tokens, owners, associations, birth
// times) and the NFT host (metadata and badges) so that every token URI resolves. The demo
// wallet is associated with three tokens, the middle one made so recently that it is still
// inside the gameplay lock.
class DemoNfts {
public:
    static constexpr const char* kWalletAddress = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
    // A wallet associated with no token.
    static constexpr const char* kEmptyWalletAddress = "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB";

    DemoNfts() = delete;

    // The demo wallet's token ids in association order: the ids the platform server is seeded with.
    static std::vector<std::string> TokenIds();
    static std::string LockedTokenId();

    // Birth times count back from `now`. Another wallet (the wallet app's) may take the demo
    // tokens instead of kWalletAddress. The host must be listening, since the token URIs name its
    // port; throws std::logic_error otherwise.
    static void Seed(AssociationContract& contract, NftHost& host, std::chrono::system_clock::time_point now,
                     std::string_view walletAddress = kWalletAddress);
};

}  // namespace devworld
