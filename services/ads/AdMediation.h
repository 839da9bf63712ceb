#pragma once

#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdEvents.h"
#include "services/ads/BannerPosition.h"

namespace services {

// The advertising mediation SDK, standing in for the phone's with a simulated inventory (see
// AdInventory and the "ads" settings). Interstitial and rewarded units are loaded, then shown as
// a full-screen panel (AdPanel) that plays for ads.video_seconds of unscaled frame time; a
// rewarded video grants its reward only when it has played to its end, and closing it earlier
// grants nothing. With ads.auto_close an advertisement closes itself once played (headless runs);
// otherwise it waits for its close button. Banners are placeholder strips (BannerView).
//
// Main thread only. Events are queued and delivered from the mediation's per-frame update, so a
// handler never runs inside the call that caused it. The SDK key is checked and kept, never logged.
class AdMediation {
public:
    AdMediation() = delete;

    static void SetSdkKey(const std::string& sdkKey);
    static void SetHasUserConsent(bool hasConsent);
    // Checks the key (86 letters, digits or "_"), reads the simulation settings and starts the
    // per-frame update; OnSdkInitialized follows in the next update. A missing or malformed key
    // is logged as an error and leaves the SDK uninitialised: loads then fail.
    static void InitializeSdk();
    static bool IsInitialized();
    // The ad network that fills this build's advertisements, as its ad events name it.
    static const char* NetworkName();
    static engine::Event<>& OnSdkInitialized();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);
    static AdEvents& Interstitial();

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);
    static AdEvents& Rewarded();

    // A banner is made hidden; showing and destroying name it by its ad-unit id.
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void ShowBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    // The banner's height in pixels on this screen: 90 above 720 pixels of height, 50 above 400,
    // else 32, scaled by the screen's dots per inch / 160.
    static float BannerHeight();

private:
    friend class AdRunner;
    static void AdvanceFrame(double unscaledSeconds);
};

}  // namespace services
