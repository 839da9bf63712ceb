#include "sdk/wallet/views/WalletServiceNoticeBehaviour.h"

#include "engine/core/GameObject.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

void WalletServiceNoticeBehaviour::Awake() {
    GetGameObject()->SetActive(TarvixController::IsWalletServiceUnreachable());
    _unreachableSubscription =
        TarvixController::WalletServiceUnreachable.Subscribe([this] { GetGameObject()->SetActive(true); });
    _preparedSubscription = TarvixController::WalletPrepared.Subscribe([this] { GetGameObject()->SetActive(false); });
}

void WalletServiceNoticeBehaviour::OnDestroy() {
    TarvixController::WalletServiceUnreachable.Unsubscribe(_unreachableSubscription);
    TarvixController::WalletPrepared.Unsubscribe(_preparedSubscription);
}

}  // namespace Tarvix
