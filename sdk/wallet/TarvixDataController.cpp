/*
 * Keeps the wallet address, the selected NFT's id and its owner address in Preferences, and
 * connects the events that change them. Init subscribes the handlers: a connection or a change in
 * the wallet data saves values, a disconnection deletes some, and a finished NFT refresh starts
 * the balance refresh. The accessors are static and hold nothing themselves, so each read goes to
 * Preferences.
 */
#include "sdk/wallet/TarvixDataController.h"

#include "engine/platform/Preferences.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/core/WalletData.h"
#include "sdk/wallet/TarvixCallsController.h"

namespace Tarvix {

using engine::Preferences;

engine::Event<const std::string&, const std::string&> TarvixDataController::RewardsForLevelReceived;
engine::Event<const std::shared_ptr<NftData>&> TarvixDataController::NftDataUpdated;
engine::Event<const std::vector<std::shared_ptr<NftData>>&> TarvixDataController::AllNftDatasUpdateCompleted;
engine::Event<> TarvixDataController::SelectedNftGone;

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

void TarvixDataController::Init() {
    _subscriptions.Subscribe(TarvixController::WalletConnectedToPolygon,
                             [](const std::string& walletAddress) { SaveWalletAddress(walletAddress); });
    _subscriptions.Subscribe(TarvixController::WalletDisconnected, [](const std::string&) { OnWalletDisconnected(); });
    _subscriptions.Subscribe(TarvixController::GetWalletData().PropertyChanged,
                             [](WalletData&, std::string_view name) { OnWalletDataChanged(name); });
    _subscriptions.Subscribe(TarvixCallsController::NftDatasRefreshed,
                             [](const std::vector<std::shared_ptr<NftData>>& nftDatas) { StartBalanceRefresh(nftDatas); });
    _subscriptions.Subscribe(TarvixEvent::LevelCompleted, OnLevelCompleted);
    // The handler's subscription joins the others, so that Dispose ends it with them.
    _subscriptions.Add(AttachRewardingWindowHandler());
    _isInitialized = true;
}

// Ends the subscriptions only; the stored values stay.
void TarvixDataController::Dispose() { _subscriptions.Clear(); }

void TarvixDataController::OnWalletDataChanged(std::string_view propertyName) {
    // Dereferenced only under the two names below, so a change announced under either needs a
    // selected NFT to be set already.
    const auto& selected = TarvixController::GetWalletData().SelectedNftData();
    // The names are matched as exact text: renaming a property in the wallet data without changing
    // it here would stop the saving without an error.
    if (propertyName == "NftId") {
        SaveNftId(selected->NftId);
    } else if (propertyName == "OwnerAddress") {
        SaveOwnerAddress(selected->OwnerAddress);
    }
}

// The owner address is not deleted, so HasOwnerAddress can still be true after a disconnection,
// while HasWalletAddress and HasSelectedNft start afresh with the next wallet.
void TarvixDataController::OnWalletDisconnected() {
    Preferences::DeleteKey(WalletAddressKey);
    Preferences::DeleteKey(SelectedNftIdKey);
}

}  // namespace Tarvix
