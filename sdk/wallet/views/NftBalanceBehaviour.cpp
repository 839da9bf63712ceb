#include "sdk/wallet/views/NftBalanceBehaviour.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixDataController.h"

namespace Tarvix {

void NftBalanceBehaviour::Awake() {
    if (const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData()) {
        UpdateNftZOTBalance(selected->NftBalance);
    }
    _nftSelectedSubscription = TarvixController::NftSelected.Subscribe([this](const std::shared_ptr<NftData>& nft) {
        if (nft != nullptr) {
            UpdateNftZOTBalance(nft->NftBalance);
        }
    });
    _rewardsSubscription = TarvixDataController::RewardsForLevelReceived.Subscribe(
        [this](const std::string& balance, const std::string&) { UpdateNftZOTBalance(balance); });
}

void NftBalanceBehaviour::OnDestroy() {
    TarvixController::NftSelected.Unsubscribe(_nftSelectedSubscription);
    TarvixDataController::RewardsForLevelReceived.Unsubscribe(_rewardsSubscription);
}

void NftBalanceBehaviour::UpdateNftZOTBalance(const std::string& balance) {
    TKLogger::Log("Updating Wallet Balance:" + balance);
    if (auto* text = GetGameObject()->GetComponent<engine::Text>()) {
        text->SetText(balance);
    }
}

}  // namespace Tarvix
