/*
 * Writes the selected NFT's reward window and balance into three texts. Awake and the NftSelected
 * handler both pass the values to Show, which skips a text that is not set, so a text assigned
 * later stays unfilled until the next selection.
 */
#include "sdk/wallet/views/SelectedNftUpdater.h"

#include <memory>

#include "engine/core/CloneMap.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

void SelectedNftUpdater::SetParts(engine::Text* remainingTitleText, engine::Text* remainingWindowText,
                                  engine::Text* nftBalanceText) {
    _remainingTitleText = remainingTitleText;
    _remainingWindowText = remainingWindowText;
    _nftBalanceText = nftBalanceText;
}

void SelectedNftUpdater::Awake() {
    // A selection made before this object existed raised its event too early to be heard, so the
    // stored one is read first.
    if (const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData()) {
        Show(selected->RemainingRewardWindow, selected->NftBalance);
    }
    Subscribe(TarvixController::NftSelected, [this](const std::shared_ptr<NftData>& nft) {
        // A null selection leaves the last values in place.
        if (nft != nullptr) {
            Show(nft->RemainingRewardWindow, nft->NftBalance);
        }
    });
}

void SelectedNftUpdater::Show(std::int32_t remainingRewardWindow, const std::string& balance) {
    if (_remainingTitleText != nullptr) {
        engine::Color color = _remainingTitleText->GetColor();
        // A window of 0 gives alpha 100/255, about 0.39; a window of 1 or more gives full alpha.
        color.a = remainingRewardWindow < 1 ? ClosedWindowAlpha : 1.0f;
        _remainingTitleText->SetColor(color);
        if (_remainingWindowText != nullptr) {
            // The value takes the title's whole colour, not only its alpha.
            _remainingWindowText->SetColor(color);
        }
    }
    if (_remainingWindowText != nullptr) {
        _remainingWindowText->SetText(std::to_string(remainingRewardWindow) + " min");
    }
    if (_nftBalanceText != nullptr) {
        _nftBalanceText->SetText(balance);
    }
}

void SelectedNftUpdater::RemapReferences(const engine::CloneMap& copies) {
    _remainingTitleText = copies.Remap(_remainingTitleText);
    _remainingWindowText = copies.Remap(_remainingWindowText);
    _nftBalanceText = copies.Remap(_nftBalanceText);
}

}  // namespace Tarvix
