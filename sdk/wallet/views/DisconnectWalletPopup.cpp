/*
 * Closes the popup when the disconnect button's shared click event is raised.
 */
#include "sdk/wallet/views/DisconnectWalletPopup.h"

#include "sdk/wallet/views/DisconnectWalletBehaviour.h"

namespace Tarvix {

void DisconnectWalletPopup::Init() {
    // A second subscription would call Close twice for one click.
    if (!_subscribed) {
        _subscribed = true;
        Subscribe(DisconnectWalletBehaviour::DisconnectWalletClicked, [this] { Close(); });
    }
    PopupBaseBehaviour::Init();
}

}  // namespace Tarvix
