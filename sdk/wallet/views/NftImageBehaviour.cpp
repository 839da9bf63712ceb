/*
 * Runs one gallery item from placeholder to filled and selectable. Init sets the loading look and
 * subscribes, and FillNftDetails then shows the data and hooks up the button, so Init has to come
 * first. A click only raises this class's own NftSelected; the marker changes when
 * TarvixController::NftSelected comes back with the item's object.
 */
#include "sdk/wallet/views/NftImageBehaviour.h"

#include "engine/core/CloneMap.h"
#include "engine/render/Sprite.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

engine::Event<const std::shared_ptr<NftData>&> NftImageBehaviour::NftSelected;

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

}  // namespace

void NftImageBehaviour::Init() {
    SetActive(_parts.loading, true);
    SetActive(_parts.loaded, false);
    SetActive(_parts.selectionMarker, false);
    // Clear in Dispose empties the list, so Init subscribes again after a Dispose but not when it
    // is merely repeated.
    if (_selectionSubscriptions.Empty()) {
        _selectionSubscriptions.Subscribe(TarvixController::WalletDisconnected,
                                          [this](const std::string&) { OnWalletDisconnected(); });
        _selectionSubscriptions.Subscribe(TarvixController::NftSelected,
                                          [this](const std::shared_ptr<NftData>& nft) { OnNftSelected(nft); });
    }
    _selectButton = GetGameObject()->GetComponent<engine::Button>();
}

void NftImageBehaviour::FillNftDetails(const std::shared_ptr<NftData>& nft) {
    if (nft == nullptr) {
        return;
    }
    SetActive(_parts.loading, false);
    SetActive(_parts.loaded, true);
    _nftData = nft;
    if (_parts.nftImage != nullptr) {
        _parts.nftImage->SetSprite(nft->NftTexture ? std::optional(engine::Sprite::FromTexture(nft->NftTexture))
                                                   : std::nullopt);
    }
    if (engine::Button* button = _selectButton.Get()) {
        // Clearing first keeps a refilled item from raising the event twice per click.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([this] { OnSelectClicked(); });
    }
    if (_parts.nftBalanceText != nullptr) {
        _parts.nftBalanceText->SetText(nft->NftBalance);
    }
    if (_parts.remainingWindowText != nullptr) {
        _parts.remainingWindowText->SetText(RemainingWindowLabel(nft->RemainingRewardWindow));
    }
    const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData();
    // Matched by id, because the selected object may be a different instance of the same NFT.
    // Raising the event offers this instance as the selection, which OnNftSelected needs since it
    // compares pointers.
    if (selected != nullptr && selected->NftId == nft->NftId) {
        OnSelectClicked();
    }
    _initialized = true;
}

std::string NftImageBehaviour::RemainingWindowLabel(std::int32_t remainingRewardWindow) {
    const std::string minutes = std::to_string(remainingRewardWindow) + "min";
    // A window of 1 gives "<1min", and 30 gives "30min".
    return remainingRewardWindow > 1 ? minutes : "<" + minutes;
}

void NftImageBehaviour::OnSelectClicked() {
    // The selected item stays silent when tapped again.
    if (!_selected) {
        NftSelected.Raise(_nftData);
    }
}

void NftImageBehaviour::OnNftSelected(const std::shared_ptr<NftData>& nft) {
    // The null check keeps an unfilled item unmarked when the selection itself is null.
    _selected = _nftData != nullptr && nft == _nftData;
    SetActive(_parts.selectionMarker, _selected);
}

void NftImageBehaviour::OnWalletDisconnected() {
    // Without its listeners, an item still on screen can no longer raise NftSelected.
    if (engine::Button* button = _selectButton.Get()) {
        button->OnClick().RemoveAllListeners();
    }
    Dispose();
}

void NftImageBehaviour::Dispose() { _selectionSubscriptions.Clear(); }

void NftImageBehaviour::RemapReferences(const engine::CloneMap& copies) {
    _parts.nftImage = copies.Remap(_parts.nftImage);
    _parts.selectionMarker = copies.Remap(_parts.selectionMarker);
    _parts.loaded = copies.Remap(_parts.loaded);
    _parts.loading = copies.Remap(_parts.loading);
    _parts.remainingWindowText = copies.Remap(_parts.remainingWindowText);
    _parts.nftBalanceText = copies.Remap(_parts.nftBalanceText);
}

}  // namespace Tarvix
