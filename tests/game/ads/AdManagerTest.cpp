/*
 * Checks when advertisements appear, what they hold up and what they report. Purchases and boosts
 * go through the running game, which either acts at once or waits for the ad to close or fail; the
 * time scale stays at 0 while an ad is up. Settings steer the simulated ad service and have to be
 * made before the launch. Results are read from the ad manager's state, the game's levels and
 * timers, and the event files written by the analytics services. A parameterised suite plays whole
 * sequences of ads and compares the pause after each step.
 */
#include "tests/game/AirportFixture.h"

#include "game/ads/AdManager.h"
#include "game/analytics/FB_Analytics.h"
#include "game/analytics/GA_Analytics.h"

#include "services/ads/AdError.h"
#include "services/ads/AdInfo.h"
#include "services/ads/AdMediation.h"
#include "services/ads/AdPanel.h"
#include "services/gameanalytics/GameAnalyticsEvents.h"
#include "services/recording/NdjsonRecorder.h"
#include "services/social/SocialAppEvents.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::AirportFixture;

class AdManagerTest : public AirportFixture {
protected:
    // The base fixture is set up first, then loading is made immediate so that ads can be ready
    // without a wait. Tests add their own settings on top before they launch.
    void SetUp() override {
        AirportFixture::SetUp();
        engine::Settings::Set("ads.load_latency_seconds", "0");
    }

    // Advertisement events of one action and type the game reported to analytics.
    static int AdEvents(const std::string& action, const std::string& type) {
        int count = 0;
        for (const auto& record : services::NdjsonRecorder::ReadAll(services::GameAnalyticsEvents::RecordFile())) {
            // The kind is compared first, so action and type are looked up only in advertisement
            // records and not in others, which may lack them.
            count += record["kind"] == "ad" && record["action"] == action && record["type"] == type ? 1 : 0;
        }
        return count;
    }

    // Runs past the first interstitial delay, rich enough for any purchase.
    Controller& LaunchPastTheDelay() {
        // The default delay is 30 seconds, so 31 seconds of frames leave an interstitial due at
        // the next purchase. The buses are stopped beforehand to keep the airport quiet meanwhile.
        Controller& game = Launch();
        StopBuses(game);
        game.AddCoinFunc(1, 20);
        RunFrames(static_cast<int>(31.0 / FRAME));
        return game;
    }

    // Gives false if an ad is still up after ten seconds. It counts on ads closing by themselves,
    // so with ads.auto_close off the close button has to be tapped instead. With no ad on screen
    // the condition already holds.
    bool RunUntilAdsClosed() {
        return RunUntil([] { return !AdManager::Instance()->IsShowing(); }, static_cast<int>(10.0 / FRAME));
    }
};

TEST_F(AdManagerTest, TwoPurchasesWithinTheDelayShowOneInterstitialPausingTheGame) {
    Controller& game = LaunchPastTheDelay();
    ASSERT_TRUE(AdManager::IsPageAdReady());
    game.UpgradeWindow(0);
    game.UpgradeLine(0);
    // The purchase is held back until the interstitial closes: the level is still 0 here and 1
    // after the close.
    EXPECT_EQ(game.Line(0).level, 0);
    EXPECT_TRUE(AdManager::Instance()->IsShowing());
    // The pause follows the ad with the next frame, and so does its end further down.
    RunFrames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(RunUntilAdsClosed());
    EXPECT_EQ(game.Line(0).level, 1);
    RunFrames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The interstitial just shown has restarted the delay, so this purchase goes through within
    // the call and brings up no second ad.
    game.UpgradeLine(0);
    EXPECT_EQ(game.Line(0).level, 2);
    EXPECT_FALSE(AdManager::Instance()->IsShowing());
    EXPECT_EQ(AdEvents("show", "interstitial"), 1);
}

TEST_F(AdManagerTest, GrantedRewardStartsTheBoostAndRestartsTheInterstitialDelay) {
    Controller& game = LaunchPastTheDelay();
    ASSERT_TRUE(AdManager::IsRewardReady());
    game.BoomBoost();
    EXPECT_TRUE(AdManager::Instance()->IsShowing());
    ASSERT_TRUE(RunUntilAdsClosed());
    EXPECT_EQ(game.timeScaleBoost, 10.0f);
    EXPECT_GT(game.boomTimer, 0.0f);
    EXPECT_EQ(AdEvents("reward received", "rewarded video"), 1);

    // More than 30 seconds have passed since the launch, so an interstitial would be due here had
    // the rewarded video not restarted the delay.
    game.UpgradePort();
    EXPECT_EQ(game.portLevel, 2);
    EXPECT_FALSE(AdManager::Instance()->IsShowing());
}

TEST_F(AdManagerTest, NoRewardedVideoMeansNoReward) {
    // With a fill rate of 0 no request brings an ad, so the boost has nothing to show and its
    // timer must stay at 0.
    engine::Settings::Set("ads.fill_rate", "0");
    Controller& game = LaunchPastTheDelay();
    game.DoubleBoost();
    RunFrames(2);
    EXPECT_EQ(game.doubleBoostTimer, 0.0f);
}

TEST_F(AdManagerTest, UnreadyRemoteConfigurationShowsNoInterstitial) {
    engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "1000");
    Controller& game = LaunchPastTheDelay();
    game.UpgradePort();
    // Checked without running a frame: while the remote configuration is not ready, the purchase
    // is made within the call instead of waiting for an ad.
    EXPECT_EQ(game.portLevel, 2);
    EXPECT_FALSE(AdManager::Instance()->IsShowing());
    EXPECT_EQ(AdEvents("show", "interstitial"), 0);
}

TEST_F(AdManagerTest, FailedDisplayStillRunsThePurchase) {
    engine::Settings::Set("ads.display_failure_rate", "1");
    Controller& game = LaunchPastTheDelay();
    game.UpgradePort();
    // The failure is handled within these frames: it must run the held purchase just as a close
    // would, and must not leave the game paused.
    RunFrames(2);
    EXPECT_EQ(game.portLevel, 2);
    EXPECT_FALSE(AdManager::Instance()->IsShowing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(AdEvents("failed show", "interstitial"), 1);
}

TEST_F(AdManagerTest, FailedLoadsRetryWithDoublingDelaysUpToSixtyFourSeconds) {
    // The delay is 2 to the power of the attempt, held at 64 from the sixth on: attempt 3 waits 8
    // seconds, attempt 7 waits 64 and not 128.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int attempt = 1; attempt <= 7; ++attempt) {
        EXPECT_EQ(AdManager::RetryDelaySeconds(attempt), expected[attempt - 1]) << attempt;
    }
    // Both units fail and share the count of failures, so the interstitial's delays double
    // twice as fast; they still come in powers of two, never shrink and stop at 64 s.
    engine::Settings::Set("ads.fill_rate", "0");
    Controller& game = Launch();
    StopBuses(game);
    std::vector<double> requests;
    for (int frame = 0; frame < static_cast<int>(400.0 / FRAME); ++frame) {
        // Looks at the record file once per frame and notes the time when a new request appears,
        // so the times are exact to about a frame. Unscaled time is used, as retries are measured
        // in real seconds and not in game time.
        if (AdEvents("request", "interstitial") > static_cast<int>(requests.size())) {
            requests.push_back(engine::Time::UnscaledTime());
        }
        RunFrames(1);
    }
    ASSERT_GE(requests.size(), 5u);
    double previous = 0.0;
    for (std::size_t at = 1; at < requests.size(); ++at) {
        const double gap = requests[at] - requests[at - 1];
        // Snaps the gap to the nearest power of two: 8.02 seconds has a base-2 logarithm of about
        // 3.004, which rounds to 3 and gives 8. The gap itself may then differ by two frames at
        // most.
        const double rounded = std::exp2(std::round(std::log2(gap)));
        EXPECT_NEAR(gap, rounded, 2 * FRAME) << at;
        EXPECT_GE(rounded, previous) << at;
        EXPECT_LE(rounded, 64.0) << at;
        previous = rounded;
    }
    // Holds the last gap after the loop, so this shows that the limit was reached and not just
    // respected.
    EXPECT_EQ(previous, 64.0);
    EXPECT_FALSE(AdManager::IsPageAdReady());
}

// One step of an advertisement sequence, and whether the game must be paused after it.
struct AdStep {
    const char* what;
    std::function<void()> act;
    // Stands for two things checked together: an ad is showing and the time scale is 0. When
    // false, neither may hold.
    bool paused;
};

struct AdSequence {
    const char* name;
    std::vector<AdStep> steps;
};

// GoogleTest finds this by its name and argument type and prints the sequence's name in its
// messages, instead of the raw bytes of the struct.
void PrintTo(const AdSequence& sequence, std::ostream* out) { *out << sequence.name; }

void ShowRewarded() { AdManager::Instance()->ShowRewardedVideo([] {}); }
void ShowInterstitial() { AdManager::Instance()->ShowInterstitial([] {}); }
// A rewarded video whose close makes a purchase behind an interstitial, which comes up at once.
void ShowRewardedThenInterstitial() { AdManager::Instance()->ShowRewardedVideo([] {}, ShowInterstitial); }
// Raises the load failure by hand, with no request behind it, so that it can arrive while another
// ad is on screen.
void FailInterstitialLoad() { services::AdMediation::Interstitial().loadFailed.Raise("unit", services::AdError{}); }

// Taps the close button of the advertisement on screen, as a player would.
void CloseAdOnScreen() {
    const auto* panel = engine::SceneManager::FindComponent<services::AdPanel>();
    // A fatal assertion ends only this function, not the test that called it; the step's own
    // checks still run afterwards.
    ASSERT_NE(panel, nullptr);
    for (engine::Button* button : panel->GetGameObject()->GetComponentsInChildren<engine::Button>(true)) {
        if (button->GetGameObject()->Name() == "CloseButton") {
            button->OnClick().Invoke();
            // Stops at the first match, which keeps a successful tap from running on into the
            // failure below.
            return;
        }
    }
    FAIL() << "the advertisement has no close button";
}

// The fixture is already a GoogleTest test, so only the parameter interface is added; deriving
// from TestWithParam would bring in the test base a second time.
class AdPauseTest : public AdManagerTest, public ::testing::WithParamInterface<AdSequence> {};

// Ads wait for their close button once played, so every step's time scale can be seen.
TEST_P(AdPauseTest, TheGameStaysPausedUntilTheLastAdOnScreenCloses) {
    engine::Settings::Set("ads.auto_close", "false");
    engine::Settings::Set("ads.video_seconds", "1");
    LaunchPastTheDelay();
    // Both kinds must be loaded before the first step, or a show call would find no ad and the
    // sequence would prove nothing about the pause.
    ASSERT_TRUE(AdManager::IsRewardReady());
    ASSERT_TRUE(AdManager::IsPageAdReady());
    for (const AdStep& step : GetParam().steps) {
        if (step.act) {
            step.act();
            // Two frames let the time scale catch up with the ad that the action has opened or
            // closed.
            RunFrames(2);
        } else {
            // One and a half seconds outlast the one-second video, so it has ended and granted its
            // reward but still waits for its close button.
            RunFrames(static_cast<int>(1.5 / FRAME));
        }
        EXPECT_EQ(AdManager::Instance()->IsShowing(), step.paused) << step.what;
        EXPECT_EQ(engine::Time::TimeScale(), step.paused ? 0.0f : 1.0f) << step.what;
    }
}

// A step without an action lets the video play to its end.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AdPauseTest,
    ::testing::Values(AdSequence{"RewardedOnScreenThenInterstitialLoadFails",
                                 {{"rewarded shown", ShowRewarded, true},
                                  {"interstitial load failed", FailInterstitialLoad, true},
                                  {"rewarded closed", CloseAdOnScreen, false}}},
                      AdSequence{"RewardGrantedBeforeClose",
                                 {{"rewarded shown", ShowRewarded, true},
                                  {"played to its end, reward granted", nullptr, true},
                                  {"rewarded closed", CloseAdOnScreen, false}}},
                      AdSequence{"RewardedThenInterstitialBackToBack",
                                 {{"rewarded shown", ShowRewardedThenInterstitial, true},
                                  {"rewarded closed, interstitial up", CloseAdOnScreen, true},
                                  {"interstitial closed", CloseAdOnScreen, false}}},
                      AdSequence{"InterstitialRefusedWhileRewardedShows",
                                 {{"rewarded shown", ShowRewarded, true},
                                  {"interstitial refused as another ad shows", ShowInterstitial, true},
                                  {"rewarded closed", CloseAdOnScreen, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ShowEventsNameTheNetworkThatFilledTheAd) {
    Controller& game = LaunchPastTheDelay();
    // The purchase brings up an interstitial and the boost a rewarded video; the banner comes up
    // without being asked for. Each ad must be closed before the next is requested, since a second
    // one is refused while the first shows.
    game.UpgradePort();
    ASSERT_TRUE(RunUntilAdsClosed());
    game.BoomBoost();
    ASSERT_TRUE(RunUntilAdsClosed());
    int shows = 0;
    for (const auto& record : services::NdjsonRecorder::ReadAll(services::GameAnalyticsEvents::RecordFile())) {
        if (record["kind"] == "ad" && record["action"] == "show") {
            ++shows;
            EXPECT_EQ(record["sdk"], "Skyport Test Network") << record.dump();
        }
    }
    EXPECT_EQ(shows, 3) << "the banner, an interstitial and a rewarded video";
}

// Needs no launch, as the height is worked out from the screen set just before. The results are a
// quarter of 1080 and less than a tenth of 360, so the banner is not a fixed share of the screen's
// height.
TEST_F(AdManagerTest, BannerHeightFollowsTheScreen) {
    engine::Application::SetScreen(1920, 1080, 480.0f);
    EXPECT_FLOAT_EQ(AdManager::GetBannerHeight(), 270.0f);
    engine::Application::SetScreen(640, 360, 160.0f);
    EXPECT_FLOAT_EQ(AdManager::GetBannerHeight(), 32.0f);
}

TEST_F(AdManagerTest, AnalyticsBridgesRecordProgressionAndLevelEvents) {
    Launch();
    GA_Analytics::LevelStart(12);
    GA_Analytics::LevelCompleted(12345);
    FB_Analytics::LevelAchieved(7);
    const auto events = services::NdjsonRecorder::ReadAll(services::GameAnalyticsEvents::RecordFile());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front()["kind"], "initialize");
    // Counted from the end, because the launch writes events of its own first; the last two are
    // the start and the completion made above.
    const auto& start = events[events.size() - 2];
    EXPECT_EQ(start["status"], "start");
    EXPECT_EQ(start["progression01"], engine::Application::Version());
    // Levels are padded with zeros to four digits, so 12 becomes 0012, while the five digits of
    // 12345 are kept whole.
    EXPECT_EQ(start["progression02"], "0012");
    EXPECT_EQ(events.back()["progression02"], "12345");
    const auto social = services::NdjsonRecorder::ReadAll(services::SocialAppEvents::RecordFile());
    ASSERT_FALSE(social.empty());
    EXPECT_EQ(social.front()["kind"], "activate_app");
    EXPECT_EQ(social.back()["parameters"]["to"], 7);
}

TEST_F(AdManagerTest, ADelayThatIsNotANumberKeepsTheDefaultAndWarnsOnce) {
    std::ofstream(DataDirectory() / "remote_config.json") << R"({"INTER_DELAY": "soon"})";
    // Capturing starts before the launch, so a warning given while the game starts up is counted
    // too.
    engine::LogCapture log;
    Controller& game = LaunchPastTheDelay();
    for (int purchase = 0; purchase < 31; ++purchase) {
        game.UpgradePort();
        // The result is ignored on purpose: only the first purchase brings up an ad, and in the
        // later rounds there is nothing to wait for.
        RunUntilAdsClosed();
    }
    EXPECT_EQ(log.Count("INTER_DELAY"), 1u);
    // Thirty seconds of game time passed once, at the start: one interstitial in all.
    EXPECT_EQ(AdEvents("show", "interstitial"), 1);
}

}  // namespace
}  // namespace game
