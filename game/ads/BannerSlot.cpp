#include "game/ads/BannerSlot.h"

#include "game/ads/AdManager.h"

#include "services/ads/AdMediation.h"

namespace game {

using services::AdMediation;

void BannerSlot::Start() {
    if (AdMediation::IsInitialized()) {
        Show();
    } else {
        _sdkInitialized = AdMediation::OnSdkInitialized().Subscribe([this] { Show(); });
    }
}

void BannerSlot::OnDestroy() {
    if (_sdkInitialized != 0) {
        AdMediation::OnSdkInitialized().Unsubscribe(_sdkInitialized);
        _sdkInitialized = 0;
    }
    if (AdManager* ads = AdManager::Instance(); ads != nullptr && _shown) {
        ads->DestroyBanner();
        _shown = false;
    }
}

void BannerSlot::Show() {
    if (AdManager* ads = AdManager::Instance(); ads != nullptr && !_shown) {
        ads->LoadBanner();
        _shown = true;
    }
}

}  // namespace game
