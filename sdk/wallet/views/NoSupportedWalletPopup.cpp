/*
 * Subscribes to SDK errors once and opens on ErrorReason::NoWallet alone, then lets the base hook
 * up the close button.
 */
#include "sdk/wallet/views/NoSupportedWalletPopup.h"

#include "sdk/core/TarvixController.h"

namespace Tarvix {

void NoSupportedWalletPopup::Init() {
    if (!_subscribed) {
        _subscribed = true;
        Subscribe(TarvixController::Error, [this](ErrorReason reason) {
            if (reason == ErrorReason::NoWallet) {
                Open();
            }
        });
    }
    PopupBaseBehaviour::Init();
}

}  // namespace Tarvix
