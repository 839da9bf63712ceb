/*
 * Sets the connect button from the current state, then follows the prepared and disconnected
 * signals.
 */
#include "sdk/wallet/views/ConnectWalletBehaviour.h"

#include "sdk/core/TarvixController.h"

namespace Tarvix {

engine::Event<> ConnectWalletBehaviour::ConnectWalletCLicked;

void ConnectWalletBehaviour::Awake() {
    TarvixButtonBehaviour::Awake();
    // A prepared signal raised before this point would be missed, so the state is also read once.
    SetInteractable(TarvixController::IsSocketConnected() && TarvixController::AnySupportedWalletInstalled());
    Subscribe(TarvixController::WalletPrepared,
        [this] { SetInteractable(TarvixController::AnySupportedWalletInstalled()); });
    Subscribe(TarvixController::SocketDisconnected, [this] { SetInteractable(false); });
}

void ConnectWalletBehaviour::OnClicked() {
    // Disabled first, so a handler that enables the button again has the last word.
    SetInteractable(false);
    ConnectWalletCLicked.Raise();
}

}  // namespace Tarvix
