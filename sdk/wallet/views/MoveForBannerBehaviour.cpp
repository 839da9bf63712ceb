#include "sdk/wallet/views/MoveForBannerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace Tarvix {

void MoveForBannerBehaviour::AdjustPosition(float bannerHeight) {
    if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, bannerHeight});
    }
}

}  // namespace Tarvix
