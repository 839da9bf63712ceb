#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace services {
struct AdError;
struct AdInfo;
enum class AdAction;
enum class AdType;
}  // namespace services

namespace game {

// The game's advertisements, over the mediation SDK: interstitials before purchases and plain
// bonuses, throttled by the remote "INTER_DELAY"; rewarded videos for boosts and fourfold
// bonuses; the bottom banner. The game is paused while an advertisement is on screen. Every
// step is reported to game analytics, and the start and end of each advertisement to the SDK.
class AdManager : public engine::ComponentOf<AdManager> {
public:
    static constexpr std::string_view INTER_DELAY_KEY = "INTER_DELAY";
    static constexpr std::string_view INTER_DELAY_DEFAULT = "30";
    static constexpr float INTER_DELAY_SECONDS = 30.0f;
    static constexpr std::string_view TIMER_PREFERENCE = "Interstitial_Timer";
    static constexpr int LONGEST_RETRY_EXPONENT = 6;

    // The manager of the running scene, or null.
    static AdManager* Instance();
    static bool IsRewardReady();
    static bool IsPageAdReady();
    // Raised with the new readiness when an advertisement of that kind loads or fails to load.
    static engine::Event<bool>& OnRewardReadyStatus();
    static engine::Event<bool>& OnPageAdReadyStatus();

    // Shows an interstitial when one is due and ready; closeCallback runs in every case, after
    // the advertisement or at once.
    void ShowInterstitial(std::function<void()> closeCallback);
    // Shows a rewarded video when one is ready; completeCallback runs only when the reward is
    // granted. With none ready no handler runs.
    void ShowRewardedVideo(std::function<void()> completeCallback, std::function<void()> closeCallback = {});
    bool RewardedVideoLoaded() const;
    void ResetInterTimer();
    // Whether a full-screen advertisement is on screen, which keeps the game paused.
    bool IsShowing() const { return _interstitialOnScreen || _rewardedOnScreen; }

    void LoadBanner();
    void DestroyBanner();
    // The banner's height in pixels on this screen.
    static float GetBannerHeight();
    // Seconds before the next load after the attempt-th consecutive failure: 2, 4, ... 64.
    static double RetryDelaySeconds(int attempt);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void LoadInterstitial();
    void LoadRewarded();
    engine::Routine RetryLoad(bool interstitial, double seconds);
    // Marks one kind of full-screen advertisement on or off the screen; the game stays paused
    // (time scale 0) while any is, and goes on when the last one closes.
    void Pause(services::AdType type, bool onScreen);
    double InterDelay() const;
    void Report(services::AdAction action, services::AdType type, const std::string& network) const;

    std::string _interstitialId;
    std::string _rewardedId;
    std::string _bannerId;
    std::function<void()> _pageAdCloseCallback;
    std::function<void()> _rewardCompleteCallback;
    std::function<void()> _rewardCloseCallback;
    int _retryAttempt = 0;
    float _currentTime = 0.0f;
    bool _interstitialOnScreen = false;
    bool _rewardedOnScreen = false;
    // The network that filled each unit's loaded advertisement, for its show events.
    std::string _interstitialNetwork;
    std::string _rewardedNetwork;
};

}  // namespace game
