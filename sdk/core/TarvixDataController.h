#pragma once

#include <string>
#include <string_view>

namespace Tarvix {

// The wallet and the chosen NFT as kept in the preferences store across runs. Main thread.
class TarvixDataController {
public:
    static constexpr std::string_view WalletAddressKey = "key-tarvix-wallet-address";
    static constexpr std::string_view SelectedNftIdKey = "key-tarvix-selected-nft-id";
    static constexpr std::string_view OwnerAddressKey = "key-tarvix-owner-address";

    static bool HasWalletAddress();
    static bool HasSelectedNft();
    static bool HasOwnerAddress();

    // The stored text, "" when nothing is stored.
    static std::string GetWalletAddress();
    static std::string GetSelectedNftId();
    static std::string GetOwnerAddress();

    // False when the store could not keep the value.
    static bool SaveWalletAddress(std::string_view walletAddress);
    static bool SaveNftId(std::string_view nftId);
    static bool SaveOwnerAddress(std::string_view ownerAddress);
};

}  // namespace Tarvix
