/*
 * Drives the simulated ad mediation through loading, showing, clicking, rewarding and closing, and
 * checks the events it raises. The fixture subscribes to the interstitial and rewarded events,
 * turns each into a line of text and stamps it with the unscaled time. Tests change the outcome
 * through settings, which are written before the SDK is initialised, and then run frames of a
 * sixtieth of a second, because loads and videos take frame time. Panels and banners are looked up
 * in the scene, and taps go through the null renderer's input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/SceneView.h"
#include "services/ads/AdMediation.h"
#include "services/ads/AdPanel.h"
#include "services/ads/BannerView.h"
#include "tests/engine/ui/PointerInput.h"

namespace {

using services::AdMediation;

// 9 characters and 77 more give a key of 86 characters.
const std::string kSdkKey = std::string("test_key_") + std::string(77, 'k');
constexpr const char* kUnit = "00000000000000aa";
constexpr double kFrame = 1.0 / 60.0;

// The switch has no default, so a compiler that checks enum switches can point out a code added
// later.
std::string CodeName(services::AdErrorCode code) {
    switch (code) {
        case services::AdErrorCode::NotInitialized: return "NotInitialized";
        case services::AdErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
        case services::AdErrorCode::NoFill: return "NoFill";
        case services::AdErrorCode::NotReady: return "NotReady";
        case services::AdErrorCode::AlreadyShowing: return "AlreadyShowing";
        case services::AdErrorCode::DisplayFailed: return "DisplayFailed";
    }
    return "?";
}

// The mediation on a fixed-step loop with a 540 x 960 view, recording every event as
// "<unit kind> <event>" with the unscaled time it arrived at.
class AdMediationTest : public testing::Test {
protected:
    void SetUp() override { view.Attach(loop); }

    // Settings and subscriptions come before InitializeSdk, so the SDK starts with the given
    // values and its own initialised event is recorded as the first entry.
    void Initialize(std::vector<std::pair<std::string, std::string>> settings = {}) {
        for (const auto& [key, value] : settings) engine::Settings::Set(key, value);
        AdMediation::SetSdkKey(kSdkKey);
        AdMediation::SetHasUserConsent(true);
        AdMediation::OnSdkInitialized().Subscribe([this] { Record("sdk initialized"); });
        Subscribe(AdMediation::Interstitial(), "interstitial");
        Subscribe(AdMediation::Rewarded(), "rewarded");
        AdMediation::InitializeSdk();
        ASSERT_TRUE(AdMediation::IsInitialized());
    }

    // The lambdas copy kind, since the reference ends with this call. The parameter hides the
    // member of the same name, and the recorded list is reached through Record.
    void Subscribe(services::AdEvents& events, const std::string& kind) {
        events.loaded.Subscribe([this, kind](const services::AdInfo&) { Record(kind + " loaded"); });
        events.loadFailed.Subscribe([this, kind](const std::string&, const services::AdError& error) {
            Record(kind + " load failed " + CodeName(error.code));
        });
        events.displayed.Subscribe([this, kind](const services::AdInfo&) { Record(kind + " displayed"); });
        events.displayFailed.Subscribe([this, kind](const services::AdInfo&, const services::AdError& error) {
            Record(kind + " display failed " + CodeName(error.code));
        });
        events.clicked.Subscribe([this, kind](const services::AdInfo&) { Record(kind + " clicked"); });
        events.rewardReceived.Subscribe([this, kind](const services::AdInfo&) { Record(kind + " reward"); });
        events.closed.Subscribe([this, kind](const services::AdInfo&) { Record(kind + " closed"); });
    }

    // The two vectors grow together, so an event and its time share an index as long as they are
    // also cleared together. One event from another thread turns onMainThread false for good.
    void Record(const std::string& event) {
        events.push_back(event);
        times.push_back(engine::Time::UnscaledTime());
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }

    // Adding 0.5 rounds to the nearest frame: 1.9 s gives 114 frames and kFrame itself gives 1.
    // Plain truncation could lose a frame to floating-point error.
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    // The tap is only queued, and the frame that follows delivers it.
    void Tap(float x, float y) {
        QueueTap(renderer, {x, y});
        loop.RunFrames(1, kFrame);
    }
    // A point near the top right of the 540 x 960 view, where the panel has its close button. The
    // advert is tapped in the exact middle.
    void TapClose() { Tap(416.0f, 64.0f); }
    void TapAdvert() { Tap(270.0f, 480.0f); }

    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    engine::NullRenderer renderer;
    engine::FrameLoop loop;
    // Holds on to the renderer and is attached to the loop, so it is declared after both and
    // destroyed before them.
    engine::SceneView view{renderer};
    std::vector<std::string> events;
    std::vector<double> times;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

struct InventoryCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> afterLoad;  // events once the latency has passed
    std::vector<std::string> afterShow;  // events a frame after showing
};

// GoogleTest finds this by argument type and prints the case's name when a test fails.
void PrintTo(const InventoryCase& scenario, std::ostream* out) { *out << scenario.name; }

class AdInventoryTest : public AdMediationTest, public testing::WithParamInterface<InventoryCase> {};

// Looks just before and just after the 2 s latency, at 1.9 s and 2.1 s, and skips the initialised
// event when comparing the load's outcome.
TEST_P(AdInventoryTest, LoadsAndShowsAsTheSettingsSay) {
    const InventoryCase& scenario = GetParam();
    Initialize(scenario.settings);
    AdMediation::LoadInterstitial(kUnit);
    RunSeconds(1.9);
    EXPECT_EQ(events, std::vector<std::string>{"sdk initialized"}) << "answered before the 2 s latency";
    RunSeconds(0.2);
    EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()), scenario.afterLoad);
    events.clear();
    AdMediation::ShowInterstitial(kUnit);
    RunSeconds(kFrame);
    EXPECT_EQ(events, scenario.afterShow);
    // Holds in all the cases: a shown ad is used up, an unfilled one never was ready, and a failed
    // display uses up its ad too.
    EXPECT_FALSE(AdMediation::IsInterstitialReady(kUnit));
}

// A rate of 0 or 1 leaves nothing to chance, so each case has one possible outcome.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdInventoryTest,
    testing::Values(
        InventoryCase{"Filled", {{"ads.load_latency_seconds", "2"}}, {"interstitial loaded"}, {"interstitial displayed"}},
        InventoryCase{"NoFill",
                      {{"ads.load_latency_seconds", "2"}, {"ads.fill_rate", "0"}},
                      {"interstitial load failed NoFill"},
                      {"interstitial display failed NotReady"}},
        InventoryCase{"DisplayFailure",
                      {{"ads.load_latency_seconds", "2"}, {"ads.display_failure_rate", "1"}},
                      {"interstitial loaded"},
                      {"interstitial display failed DisplayFailed"}}),
    [](const testing::TestParamInfo<InventoryCase>& info) { return info.param.name; });

TEST_F(AdMediationTest, PlayedAdsCloseThemselvesAndOnlyARewardedVideoRewardsAtItsEnd) {
    Initialize({{"ads.load_latency_seconds", "0.5"}, {"ads.video_seconds", "5"}});
    AdMediation::LoadInterstitial(kUnit);
    AdMediation::LoadRewardedAd(kUnit);
    RunSeconds(1.0);
    ASSERT_TRUE(AdMediation::IsInterstitialReady(kUnit));
    ASSERT_TRUE(AdMediation::IsRewardedAdReady(kUnit));

    for (const std::string kind : {"interstitial", "rewarded"}) {
        events.clear();
        times.clear();
        // The game pauses itself while an advertisement plays; the advertisement goes on.
        engine::Time::SetTimeScale(0.0f);
        const double shownAt = engine::Time::UnscaledTime();
        kind == "rewarded" ? AdMediation::ShowRewardedAd(kUnit) : AdMediation::ShowInterstitial(kUnit);
        // Events wait for a later frame, so a game's handler never runs in the middle of its own
        // show call.
        EXPECT_TRUE(events.empty()) << "an event was raised inside the show call";
        EXPECT_NE(engine::SceneManager::FindComponent<services::AdPanel>(), nullptr);
        // 4.9 s stops just short of the 5 s video, and the 0.2 s below carries it past the end.
        RunSeconds(4.9);
        EXPECT_EQ(events, std::vector<std::string>{kind + " displayed"});
        RunSeconds(0.2);
        // The reward has to come before the close, so a game that acts on the close already knows
        // whether the reward was earned.
        const std::vector<std::string> expected = kind == "rewarded"
                                                      ? std::vector<std::string>{kind + " displayed", kind + " reward", kind + " closed"}
                                                      : std::vector<std::string>{kind + " displayed", kind + " closed"};
        EXPECT_EQ(events, expected);
        // Two frames, about 0.033 s, are allowed because the ad starts and ends on frame
        // boundaries. Unscaled time is needed, as scaled time stands still during the video.
        EXPECT_NEAR(times.back() - shownAt, 5.0, 2 * kFrame);
        EXPECT_EQ(engine::SceneManager::FindComponent<services::AdPanel>(), nullptr);
        engine::Time::SetTimeScale(1.0f);
    }
    EXPECT_TRUE(onMainThread);
}

TEST_F(AdMediationTest, AVideoClosedBeforeItsEndGrantsNothingAndAWatchedOneWaitsForClose) {
    // With no latency a single frame is enough for a load. Switching auto_close off keeps the
    // panel open at the end of the video, so a tap has to close it.
    Initialize({{"ads.load_latency_seconds", "0"}, {"ads.auto_close", "false"}});
    AdMediation::LoadRewardedAd(kUnit);
    RunSeconds(kFrame);
    AdMediation::ShowRewardedAd(kUnit);
    RunSeconds(2.0);
    TapAdvert();
    TapClose();
    RunSeconds(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"sdk initialized", "rewarded loaded", "rewarded displayed",
                                                "rewarded clicked", "rewarded closed"}));
    // Together with the 2 s before the close this passes the point where the second video below,
    // after 6 s, has given its reward. A timer left running from the closed one would show here.
    RunSeconds(5.0);
    EXPECT_FALSE(Has("rewarded reward"));

    events.clear();
    AdMediation::LoadRewardedAd(kUnit);
    RunSeconds(kFrame);
    AdMediation::ShowRewardedAd(kUnit);
    RunSeconds(6.0);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded loaded", "rewarded displayed", "rewarded reward"}));
    TapClose();
    RunSeconds(kFrame);
    EXPECT_TRUE(Has("rewarded closed"));
}

TEST_F(AdMediationTest, RefusesABadKeyWithoutLoggingItAndNeverLogsAGoodOne) {
    engine::LogCapture log;
    // Dropping the first character and adding a hyphen keeps the length at 86, so the key is not
    // refused for its length.
    const std::string badKey = kSdkKey.substr(1) + "-";
    AdMediation::SetSdkKey(badKey);
    AdMediation::InitializeSdk();
    EXPECT_FALSE(AdMediation::IsInitialized());
    EXPECT_TRUE(log.Contains("SDK key is missing or malformed"));
    std::string loadError;
    // The fixture subscribes only in Initialize, so a load made before that needs its own
    // listener.
    AdMediation::Interstitial().loadFailed.Subscribe(
        [&loadError](const std::string&, const services::AdError& error) { loadError = CodeName(error.code); });
    AdMediation::LoadInterstitial(kUnit);

    // Also shows that a refused key does not stop a later start with a good one.
    Initialize();
    RunSeconds(kFrame);
    EXPECT_EQ(loadError, "NotInitialized");
    // As long as kUnit, but with capital letters.
    AdMediation::LoadInterstitial("0000000000000ABC");
    RunSeconds(kFrame);
    EXPECT_TRUE(Has("interstitial load failed InvalidAdUnitId"));
    for (const auto& record : log.Records()) {
        EXPECT_EQ(record.message.find(badKey), std::string::npos);
        EXPECT_EQ(record.message.find(kSdkKey), std::string::npos);
    }
}

TEST(BannerHeightTest, FollowsTheScreensHeightAndDensity) {
    struct Screen {
        int height;
        float dpi;
        float expected;
    };
    // The expected height is a base size times dpi / 160. 1080 px at 480 dpi gives 90 x 3 = 270,
    // and 400 px at 320 dpi gives 32 x 2 = 64. The step from 50 to 90 lies between 720 and 721,
    // counted in pixels: 1080 px at density 3 would be just 360 in density-independent units.
    for (const Screen screen : {Screen{1080, 480.0f, 270.0f}, Screen{721, 160.0f, 90.0f}, Screen{720, 160.0f, 50.0f},
                                Screen{400, 320.0f, 64.0f}}) {
        engine::Application::SetScreen(600, screen.height, screen.dpi);
        EXPECT_FLOAT_EQ(AdMediation::BannerHeight(), screen.expected) << screen.height << " px at " << screen.dpi;
    }
}

TEST_F(AdMediationTest, ABannerIsHiddenUntilShownAndGoneWhenDestroyed) {
    Initialize();
    AdMediation::CreateBanner(kUnit, services::BannerPosition::BottomCenter);
    // The lookup finds the banner although its object is still inactive.
    auto* banner = engine::SceneManager::FindComponent<services::BannerView>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->GetGameObject()->ActiveSelf());
    AdMediation::ShowBanner(kUnit);
    EXPECT_TRUE(banner->GetGameObject()->ActiveSelf());
    AdMediation::DestroyBanner(kUnit);
    // The banner is looked for again only after a frame has run, and the old pointer must not be
    // used from here on.
    RunSeconds(kFrame);
    EXPECT_EQ(engine::SceneManager::FindComponent<services::BannerView>(), nullptr);
}

}  // namespace
