#include "sdk/wallet/views/NftSelectionPanelBehaviour.h"

#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixCallsController.h"

namespace Tarvix {

engine::Event<> NftSelectionPanelBehaviour::NftSelectionPanelClicked;

void NftSelectionPanelBehaviour::Awake() {
    TarvixButtonBehaviour::Awake();
    SetInteractable(!TarvixController::GetWalletData().WalletAddress.empty());
    _nftCountSubscription =
        TarvixCallsController::WalletNftCountReceived.Subscribe([this](std::int32_t count) { SetInteractable(count > 0); });
}

void NftSelectionPanelBehaviour::OnDestroy() {
    TarvixCallsController::WalletNftCountReceived.Unsubscribe(_nftCountSubscription);
    TarvixButtonBehaviour::OnDestroy();
}

}  // namespace Tarvix
