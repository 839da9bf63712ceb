#include "sdk/wallet/views/DisconnectWalletPopup.h"

#include "sdk/wallet/views/DisconnectWalletBehaviour.h"

namespace Tarvix {

void DisconnectWalletPopup::Init() {
    if (_disconnectSubscription == 0) {
        _disconnectSubscription = DisconnectWalletBehaviour::DisconnectWalletClicked.Subscribe([this] { Close(); });
    }
    PopupBaseBehaviour::Init();
}

void DisconnectWalletPopup::OnDestroy() {
    DisconnectWalletBehaviour::DisconnectWalletClicked.Unsubscribe(_disconnectSubscription);
    PopupBaseBehaviour::OnDestroy();
}

}  // namespace Tarvix
