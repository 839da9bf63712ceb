#include "sdk/wallet/views/NoSupportedWalletPopup.h"

#include "sdk/core/TarvixController.h"

namespace Tarvix {

void NoSupportedWalletPopup::Init() {
    if (_errorSubscription == 0) {
        _errorSubscription = TarvixController::Error.Subscribe([this](ErrorReason reason) {
            if (reason == ErrorReason::NoWallet) {
                Open();
            }
        });
    }
    PopupBaseBehaviour::Init();
}

void NoSupportedWalletPopup::OnDestroy() {
    TarvixController::Error.Unsubscribe(_errorSubscription);
    PopupBaseBehaviour::OnDestroy();
}

}  // namespace Tarvix
