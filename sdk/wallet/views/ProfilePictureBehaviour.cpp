/*
 * Shows the selected NFT's picture in the image on the same object. Awake takes the current
 * selection, then follows later ones, and a disconnection brings back the default picture.
 */
#include "sdk/wallet/views/ProfilePictureBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

void ProfilePictureBehaviour::Awake() {
    const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData();
    // With no selected picture nothing is set here, so the image keeps what it already shows, not
    // the default.
    if (selected != nullptr && selected->NftTexture != nullptr) {
        ShowTexture(selected->NftTexture);
    }
    Subscribe(TarvixController::NftSelected, [this](const std::shared_ptr<NftData>& nft) {
        if (nft != nullptr) {
            ShowTexture(nft->NftTexture);
        }
    });
    Subscribe(TarvixController::WalletDisconnected,
        [this](const std::string&) { ShowPicture(_defaultProfilePicture); });
}

void ProfilePictureBehaviour::ShowTexture(const std::shared_ptr<engine::Texture>& texture) {
    // An NFT whose picture did not load keeps the picture shown.
    if (texture != nullptr) {
        ShowPicture(engine::Sprite::FromTexture(texture));
    }
}

void ProfilePictureBehaviour::ShowPicture(std::optional<engine::Sprite> picture) {
    if (auto* image = GetGameObject()->GetComponent<engine::Image>()) {
        // The picture is taken by value, so it can be moved on; without an image component it is
        // dropped.
        image->SetSprite(std::move(picture));
    }
}

}  // namespace Tarvix
