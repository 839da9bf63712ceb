#include "sdk/wallet/views/ConnectWalletBehaviour.h"

#include "sdk/core/TarvixController.h"

namespace Tarvix {

engine::Event<> ConnectWalletBehaviour::ConnectWalletCLicked;

void ConnectWalletBehaviour::Awake() {
    TarvixButtonBehaviour::Awake();
    SetInteractable(TarvixController::IsSocketConnected() && TarvixController::AnySupportedWalletInstalled());
    _walletPreparedSubscription = TarvixController::WalletPrepared.Subscribe(
        [this] { SetInteractable(TarvixController::AnySupportedWalletInstalled()); });
    _socketDisconnectedSubscription = TarvixController::SocketDisconnected.Subscribe([this] { SetInteractable(false); });
}

void ConnectWalletBehaviour::OnDestroy() {
    TarvixController::WalletPrepared.Unsubscribe(_walletPreparedSubscription);
    TarvixController::SocketDisconnected.Unsubscribe(_socketDisconnectedSubscription);
    TarvixButtonBehaviour::OnDestroy();
}

void ConnectWalletBehaviour::OnClicked() {
    SetInteractable(false);
    ConnectWalletCLicked.Raise();
}

}  // namespace Tarvix
