/*
 * Writes an NFT balance into the text on the same object. Awake first shows the current selection,
 * if there is one, then subscribes to later selections and level rewards; all three go through
 * UpdateNftZOTBalance.
 */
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
    Subscribe(TarvixController::NftSelected, [this](const std::shared_ptr<NftData>& nft) {
        // A null selection is skipped, which leaves the previous balance on screen.
        if (nft != nullptr) {
            UpdateNftZOTBalance(nft->NftBalance);
        }
    });
    Subscribe(TarvixDataController::RewardsForLevelReceived,
        [this](const std::string& balance, const std::string&) { UpdateNftZOTBalance(balance); });
}

void NftBalanceBehaviour::UpdateNftZOTBalance(const std::string& balance) {
    TKLogger::Log("Updating Wallet Balance:" + balance);
    // Without a text component the balance is only logged.
    if (auto* text = GetGameObject()->GetComponent<engine::Text>()) {
        text->SetText(balance);
    }
}

}  // namespace Tarvix
