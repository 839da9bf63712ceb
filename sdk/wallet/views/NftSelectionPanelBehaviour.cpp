/*
 * Switches the button on or off from the wallet's state. The address decides at creation;
 * afterwards each received count does, so zero disables it.
 */
#include "sdk/wallet/views/NftSelectionPanelBehaviour.h"

#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixCallsController.h"

namespace Tarvix {

engine::Event<> NftSelectionPanelBehaviour::NftSelectionPanelClicked;

void NftSelectionPanelBehaviour::Awake() {
    TarvixButtonBehaviour::Awake();
    SetInteractable(!TarvixController::GetWalletData().WalletAddress.empty());
    Subscribe(TarvixCallsController::WalletNftCountReceived, [this](std::int32_t count) { SetInteractable(count > 0); });
}

}  // namespace Tarvix
