/*
 * Keeps a wallet address, an NFT id and an owner address as three independent text entries in the
 * engine's preferences store; every call goes straight to the store, with no copy held in memory.
 */
#include "sdk/core/TarvixDataController.h"

#include "engine/platform/Preferences.h"

namespace Tarvix {

using engine::Preferences;

// Tests for the key, not for its text. Ask this before the getter, whose "" does not tell a
// missing entry from an empty one.
bool TarvixDataController::HasWalletAddress() { return Preferences::HasKey(WalletAddressKey); }
bool TarvixDataController::HasSelectedNft() { return Preferences::HasKey(SelectedNftIdKey); }
bool TarvixDataController::HasOwnerAddress() { return Preferences::HasKey(OwnerAddressKey); }

std::string TarvixDataController::GetWalletAddress() { return Preferences::GetString(WalletAddressKey); }
std::string TarvixDataController::GetSelectedNftId() { return Preferences::GetString(SelectedNftIdKey); }
std::string TarvixDataController::GetOwnerAddress() { return Preferences::GetString(OwnerAddressKey); }

bool TarvixDataController::SaveWalletAddress(std::string_view walletAddress) {
    return Preferences::SetString(WalletAddressKey, walletAddress);
}
bool TarvixDataController::SaveNftId(std::string_view nftId) { return Preferences::SetString(SelectedNftIdKey, nftId); }
bool TarvixDataController::SaveOwnerAddress(std::string_view ownerAddress) {
    return Preferences::SetString(OwnerAddressKey, ownerAddress);
}

}  // namespace Tarvix
