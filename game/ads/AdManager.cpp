/*
 * Connects the game to the mediation SDK's full-screen advertisements and banner. Awake reads the
 * unit ids, and Start brings the SDK up or finds it running; then the handlers are subscribed and
 * the first loads requested. From there the SDK's events drive a cycle: a closed or failed showing
 * asks for the next load, and a failed load is retried after a growing delay. Callers' handlers
 * are kept in members until an event runs them. Readiness and its events are static, so they are
 * shared beyond a single manager.
 */
#include "game/ads/AdManager.h"

#include "game/economy/RemoteFloat.h"

#include "services/ads/AdError.h"
#include "services/ads/AdInfo.h"
#include "services/ads/AdMediation.h"
#include "services/gameanalytics/GameAnalyticsEvents.h"
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"
#include "services/social/SocialAppEvents.h"

#include "sdk/public/TarvixEvent.h"
#include "sdk/public/TarvixWidget.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {

using services::AdAction;
using services::AdMediation;
using services::AdType;

namespace {

// The last reported load result for each kind, with the events that announce it. It belongs to no
// manager, so listeners can subscribe before one exists, and the values remain when a scene is
// reloaded.
struct Readiness {
    bool reward = false;
    bool pageAd = false;
    engine::Event<bool> rewardStatus;
    engine::Event<bool> pageAdStatus;
};

Readiness& Ready() {
    static Readiness readiness;
    return readiness;
}

engine::WeakRef<AdManager>& InstanceRef() {
    static engine::WeakRef<AdManager> instance;
    return instance;
}

// Runs a kept handler once: it is cleared before it runs, so a handler that shows the next
// advertisement keeps its own.
void RunAndClear(std::function<void()>& handler) {
    std::function<void()> once = std::move(handler);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    handler = nullptr;
    if (once) {
        once();
    }
}

}  // namespace

AdManager* AdManager::Instance() { return InstanceRef().Get(); }
bool AdManager::IsRewardReady() { return Ready().reward; }
bool AdManager::IsPageAdReady() { return Ready().pageAd; }
engine::Event<bool>& AdManager::OnRewardReadyStatus() { return Ready().rewardStatus; }
engine::Event<bool>& AdManager::OnPageAdReadyStatus() { return Ready().pageAdStatus; }

void AdManager::Awake() {
    // Set in Awake, as are the ids, so that both are in place before this manager's Start can
    // begin loading.
    InstanceRef() = this;
    _interstitialId = engine::Settings::GetString("ads.interstitial_ad_unit_id");
    _rewardedId = engine::Settings::GetString("ads.rewarded_ad_unit_id");
    _bannerId = engine::Settings::GetString("ads.banner_ad_unit_id");
}

void AdManager::Start() {
    // The SDK outlives the scene: a reloaded scene finds it running and reports no new start.
    if (AdMediation::IsInitialized()) {
        OnSdkInitialized();
    } else {
        // Subscribing comes before InitializeSdk so that the report of its start can't be missed.
        // Consent and key are likewise handed over first.
        Subscribe(AdMediation::OnSdkInitialized(), [this] { OnSdkInitialized(); });
        AdMediation::SetHasUserConsent(true);
        AdMediation::SetSdkKey(engine::Settings::GetString("ads.sdk_key"));
        AdMediation::InitializeSdk();
    }
    // Overwrites the stored time before reading it back, so the interstitial delay counts from
    // this start and not from an earlier run. With a start at 2 seconds and a delay of 30, the
    // first one is due at 32.
    engine::Preferences::SetFloat(TIMER_PREFERENCE, static_cast<float>(engine::Time::GameTime()));
    _currentTime = engine::Preferences::GetFloat(TIMER_PREFERENCE);
}

void AdManager::OnDestroy() {
    // The time scale is global and would stay at 0 after this manager is gone.
    if (IsShowing()) {
        engine::Time::SetTimeScale(1.0f);
    }
}

void AdManager::OnSdkInitialized() {
    services::SocialAppEvents::SetDataProcessingOptions({"LDU"}, 1, 1000);
    // Handlers go in before each load is requested, so that no result arrives unheard.
    SubscribeInterstitial();
    LoadInterstitial();
    SubscribeRewarded();
    LoadRewarded();
}

void AdManager::Report(AdAction action, AdType type, const std::string& network) const {
    const std::string& unit = type == AdType::Interstitial ? _interstitialId : type == AdType::RewardedVideo ? _rewardedId : _bannerId;
    services::GameAnalyticsEvents::AddAdEvent(action, type, network, unit);
}

void AdManager::Pause(AdType type, bool onScreen) {
    (type == AdType::RewardedVideo ? _rewardedOnScreen : _interstitialOnScreen) = onScreen;
    engine::Time::SetTimeScale(IsShowing() ? 0.0f : 1.0f);
}

// The exponent stops at 6, so the seventh failure in a row waits 64 seconds, like the sixth.
double AdManager::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(LONGEST_RETRY_EXPONENT, attempt)); }

// A delay that does not read as a number, or reads as a negative one, keeps the default.
double AdManager::InterDelay() const {
    const std::string text = services::GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(
        INTER_DELAY_KEY, INTER_DELAY_DEFAULT);
    return ReadRemoteFloat({INTER_DELAY_KEY, INTER_DELAY_SECONDS, 0.0f, std::numeric_limits<float>::max()}, text);
}

void AdManager::ResetInterTimer() {
    _currentTime = static_cast<float>(engine::Time::GameTime());
    engine::Preferences::SetFloat(TIMER_PREFERENCE, _currentTime);
}

void AdManager::ShowInterstitial(std::function<void()> closeCallback) {
    // Until the remote configuration has arrived, no interstitial is due, whatever the time.
    const bool due = services::GameAnalyticsRemoteConfig::IsRemoteConfigsReady() &&
                     engine::Time::GameTime() - _currentTime >= InterDelay();
    if (!due) {
        if (closeCallback) {
            closeCallback();
        }
        return;
    }
    // The delay restarts even if no interstitial turns out to be ready. With a delay of 30
    // seconds, a due call at 40 makes the next one due at 70.
    ResetInterTimer();
    _pageAdCloseCallback = std::move(closeCallback);
    if (AdMediation::IsInterstitialReady(_interstitialId)) {
        // The show call returns no network name, so the one kept from the loaded event is
        // reported.
        Report(AdAction::Show, AdType::Interstitial, _interstitialNetwork);
        Pause(AdType::Interstitial, true);
        AdMediation::ShowInterstitial(_interstitialId);
    } else {
        RunAndClear(_pageAdCloseCallback);
        // Clears only the interstitial's flag, so a rewarded video started by the handler just
        // above keeps the game paused.
        Pause(AdType::Interstitial, false);
    }
}

void AdManager::LoadInterstitial() {
    Report(AdAction::Request, AdType::Interstitial, "");
    AdMediation::LoadInterstitial(_interstitialId);
}

void AdManager::SubscribeInterstitial() {
    services::AdEvents& events = AdMediation::Interstitial();
    Subscribe(events.loaded, [this](const services::AdInfo& info) {
        _retryAttempt = 0;
        _interstitialNetwork = info.networkName;
        Report(AdAction::Loaded, AdType::Interstitial, info.networkName);
        // The flag changes before the event is raised, so a listener that asks IsPageAdReady gets
        // the same answer as the event's argument.
        Ready().pageAd = true;
        Ready().pageAdStatus.Raise(true);
    });
    Subscribe(events.loadFailed, [this](const std::string&, const services::AdError&) {
        ++_retryAttempt;
        Ready().pageAd = false;
        Ready().pageAdStatus.Raise(false);
        Pause(AdType::Interstitial, false);
        // The retry ends in LoadInterstitial, whose failure leads back here, so attempts go on
        // until a load succeeds, at most 64 seconds apart.
        StartRoutine(RetryLoad(true, RetryDelaySeconds(_retryAttempt)));
    });
    Subscribe(events.displayFailed, [this](const services::AdInfo& info, const services::AdError&) {
        Report(AdAction::FailedShow, AdType::Interstitial, info.networkName);
        // The pause is lifted before the handler runs. If the handler opens another advertisement,
        // that one's pause is then not undone here.
        Pause(AdType::Interstitial, false);
        RunAndClear(_pageAdCloseCallback);
        LoadInterstitial();
    });
    Subscribe(events.displayed, [](const services::AdInfo&) { Tarvix::TarvixEvent::OnAdStarted(); });
    Subscribe(events.closed, [this](const services::AdInfo&) {
        Pause(AdType::Interstitial, false);
        Tarvix::TarvixEvent::OnAdEnded();
        // The caller's work resumes here, after the game has been released; only then is the next
        // interstitial requested.
        RunAndClear(_pageAdCloseCallback);
        LoadInterstitial();
    });
}

// Asks the SDK about the unit at this moment, whereas IsRewardReady repeats what the last load
// event said.
bool AdManager::RewardedVideoLoaded() const { return AdMediation::IsRewardedAdReady(_rewardedId); }

void AdManager::ShowRewardedVideo(std::function<void()> completeCallback, std::function<void()> closeCallback) {
    _rewardCompleteCallback = std::move(completeCallback);
    _rewardCloseCallback = std::move(closeCallback);
    if (RewardedVideoLoaded()) {
        Report(AdAction::Show, AdType::RewardedVideo, _rewardedNetwork);
        // The game is paused before the SDK is asked to show the video; the closed or
        // displayFailed event releases it.
        Pause(AdType::RewardedVideo, true);
        AdMediation::ShowRewardedAd(_rewardedId);
    }
}

void AdManager::LoadRewarded() { AdMediation::LoadRewardedAd(_rewardedId); }

void AdManager::SubscribeRewarded() {
    services::AdEvents& events = AdMediation::Rewarded();
    Subscribe(events.loaded, [this](const services::AdInfo& info) {
        _retryAttempt = 0;
        _rewardedNetwork = info.networkName;
        Report(AdAction::Loaded, AdType::RewardedVideo, info.networkName);
        Ready().reward = true;
        Ready().rewardStatus.Raise(true);
    });
    // Works like the interstitial's handler but leaves the pause flags alone.
    Subscribe(events.loadFailed, [this](const std::string&, const services::AdError&) {
        ++_retryAttempt;
        Ready().reward = false;
        Ready().rewardStatus.Raise(false);
        StartRoutine(RetryLoad(false, RetryDelaySeconds(_retryAttempt)));
    });
    Subscribe(events.displayFailed, [this](const services::AdInfo& info, const services::AdError&) {
        Pause(AdType::RewardedVideo, false);
        // Only the close handler runs, since a video that could not be shown earns no reward.
        RunAndClear(_rewardCloseCallback);
        Report(AdAction::FailedShow, AdType::RewardedVideo, info.networkName);
        LoadRewarded();
    });
    Subscribe(events.displayed, [](const services::AdInfo&) { Tarvix::TarvixEvent::OnAdStarted(); });
    Subscribe(events.clicked, [this](const services::AdInfo& info) {
        Report(AdAction::Clicked, AdType::RewardedVideo, info.networkName);
    });
    Subscribe(events.rewardReceived, [this](const services::AdInfo& info) {
        // The reward is granted once, even if the video reports it again. The video may still be
        // on screen: the game goes on when it closes.
        RunAndClear(_rewardCompleteCallback);
        Report(AdAction::RewardReceived, AdType::RewardedVideo, info.networkName);
        // A granted reward also postpones the next interstitial: with a delay of 30 seconds, a
        // reward at 100 makes it due at 130.
        ResetInterTimer();
    });
    Subscribe(events.closed, [this](const services::AdInfo&) {
        // Runs whether or not a reward was granted; the reward itself is handled in rewardReceived
        // alone.
        RunAndClear(_rewardCloseCallback);
        Pause(AdType::RewardedVideo, false);
        Tarvix::TarvixEvent::OnAdEnded();
        LoadRewarded();
    });
}

// Real seconds: a failed load must not wait on a paused game.
engine::Routine AdManager::RetryLoad(bool interstitial, double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewarded();
    }
}

// Creates the banner before showing it, then passes its height to the SDK's widgets. DestroyBanner
// is the counterpart and undoes both, so the two calls belong in pairs.
void AdManager::LoadBanner() {
    Report(AdAction::Request, AdType::Banner, "");
    AdMediation::CreateBanner(_bannerId, services::BannerPosition::BottomCenter);
    Report(AdAction::Show, AdType::Banner, AdMediation::NetworkName());
    AdMediation::ShowBanner(_bannerId);
    Tarvix::TarvixWidget::AdjustHeightForBanner(GetBannerHeight());
}

void AdManager::DestroyBanner() {
    AdMediation::DestroyBanner(_bannerId);
    Tarvix::TarvixWidget::ResetTarvixUI();
}

float AdManager::GetBannerHeight() { return AdMediation::BannerHeight(); }

}  // namespace game
