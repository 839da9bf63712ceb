/*
 * Ties the banner to the scene by calling AdManager's LoadBanner and DestroyBanner in pairs, with
 * _shown recording whether one is up.
 */
#include "game/ads/BannerSlot.h"

#include "game/ads/AdManager.h"

#include "services/ads/AdMediation.h"

namespace game {

using services::AdMediation;

void BannerSlot::Start() {
    if (AdMediation::IsInitialized()) {
        Show();
    } else {
        Subscribe(AdMediation::OnSdkInitialized(), [this] { Show(); });
    }
}

void BannerSlot::OnDestroy() {
    // The manager may already be gone at teardown, and a banner this slot never showed is left
    // alone.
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
