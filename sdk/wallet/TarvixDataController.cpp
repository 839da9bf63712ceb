#include "sdk/wallet/TarvixDataController.h"

#include "engine/platform/Preferences.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/core/WalletData.h"
#include "sdk/wallet/TarvixCallsController.h"

namespace Tarvix {

using engine::Preferences;

namespace {

// Subscribes and returns what detaches the subscription again.
template <typename Event, typename Handler>
std::function<void()> Attach(Event& event, Handler handler) {
    const engine::EventHandle handle = event.Subscribe(std::move(handler));
    return [&event, handle] { event.Unsubscribe(handle); };
}

}  // namespace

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
    _unsubscribers.push_back(Attach(TarvixController::WalletConnectedToPolygon,
                                    [](const std::string& walletAddress) { SaveWalletAddress(walletAddress); }));
    _unsubscribers.push_back(
        Attach(TarvixController::WalletDisconnected, [](const std::string&) { OnWalletDisconnected(); }));
    _unsubscribers.push_back(Attach(TarvixController::GetWalletData().PropertyChanged,
                                    [](WalletData&, std::string_view name) { OnWalletDataChanged(name); }));
    _unsubscribers.push_back(
        Attach(TarvixCallsController::NftDatasRefreshed,
               [](const std::vector<std::shared_ptr<NftData>>& nftDatas) { StartBalanceRefresh(nftDatas); }));
    _unsubscribers.push_back(Attach(TarvixEvent::LevelCompleted, OnLevelCompleted));
    _unsubscribers.push_back(AttachRewardingWindowHandler());
    _isInitialized = true;
}

void TarvixDataController::Dispose() {
    for (const auto& unsubscribe : _unsubscribers) {
        unsubscribe();
    }
    _unsubscribers.clear();
}

void TarvixDataController::OnWalletDataChanged(std::string_view propertyName) {
    const auto& selected = TarvixController::GetWalletData().SelectedNftData();
    if (propertyName == "NftId") {
        SaveNftId(selected->NftId);
    } else if (propertyName == "OwnerAddress") {
        SaveOwnerAddress(selected->OwnerAddress);
    }
}

void TarvixDataController::OnWalletDisconnected() {
    Preferences::DeleteKey(WalletAddressKey);
    Preferences::DeleteKey(SelectedNftIdKey);
}

}  // namespace Tarvix
