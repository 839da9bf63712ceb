/*
 * Sets its object's visibility once from the controller's present state, then lets two controller
 * events switch it, so no polling is needed.
 */
#include "sdk/wallet/views/WalletServiceNoticeBehaviour.h"

#include "engine/core/GameObject.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

void WalletServiceNoticeBehaviour::Awake() {
    GetGameObject()->SetActive(TarvixController::IsWalletServiceUnreachable());
    Subscribe(TarvixController::WalletServiceUnreachable, [this] { GetGameObject()->SetActive(true); });
    Subscribe(TarvixController::WalletPrepared, [this] { GetGameObject()->SetActive(false); });
}

}  // namespace Tarvix
