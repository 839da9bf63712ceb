/*
 * Checks the window that credits a returning player, following the amount into the live balance,
 * the stored balance and the resource events. A first launch saves, the wall clock moves on an
 * hour, and a second launch credits the plain amount before any button is pressed. Collecting then
 * just closes the window, while doubling goes through a rewarded video and adds the amount again
 * only if it was watched to the end. Ad settings are written before those launches.
 */
#include "tests/game/SavedGameFixture.h"

#include "game/ads/AdManager.h"
#include "game/money/MoneyText.h"

#include "services/ads/AdPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using namespace std::chrono_literals;
using testing::SavedGameFixture;

// An hour away from a fresh game's one line at $2/s.
constexpr std::int32_t CREDIT = 7200;

// The button a caption label sits on.
engine::Button& ButtonOf(engine::Text* caption) {
    // The views keep the labels and not the buttons, so the button is reached through the label's
    // parent.
    return *caption->GetTransform()->Parent()->GetGameObject()->GetComponent<engine::Button>();
}

class WelcomeBackPanelTest : public SavedGameFixture {
protected:
    void SetUp() override {
        SavedGameFixture::SetUp();
        // Without load latency, the 30 frames that ComeBackAfterAnHour allows are enough for a
        // video to become ready.
        engine::Settings::Set("ads.load_latency_seconds", "0");
    }

    // Back after an hour, with the rewarded video loaded if there is one to load.
    Controller& ComeBackAfterAnHour() {
        // The save has to come before the clock moves: time away counts from it, and the second
        // launch finds the hour between the two.
        Launch().SaveGame();
        MoveWall(1h);
        Controller& game = Launch();
        // Frames run from here on and the tests compare the balance exactly, so the buses must not
        // earn in the meantime.
        StopBuses(game);
        // The result is ignored on purpose: with a fill rate of 0 no video ever becomes ready, and
        // the test goes on without one.
        RunUntil([] { return AdManager::IsRewardReady(); }, 30);
        return game;
    }

    static GroupArray Coins(std::int64_t count) {
        GroupArray coins;
        // CREDIT is 7200, more than one three-digit group holds, so the amount goes in through Add
        // instead of being set as a group.
        coins.Add(count, 0);
        return coins;
    }

    bool RunUntilAdsClosed() {
        return RunUntil([] { return !AdManager::Instance()->IsShowing(); }, static_cast<int>(10.0 / FRAME));
    }

    static std::vector<std::string> ResourceItems() {
        std::vector<std::string> items;
        for (const auto& event : ResourceEvents()) {
            items.push_back(event["itemId"]);
        }
        return items;
    }
};

TEST_F(WelcomeBackPanelTest, ShowsTheCreditAndCollectClosesIt) {
    Controller& game = ComeBackAfterAnHour();
    const WelcomeBackViews& window = game.views.welcomeBackWindow;
    ASSERT_TRUE(window.window->ActiveSelf());
    EXPECT_EQ(window.collectText->GetText(), "$" + MoneyText::MoneyToString({CREDIT, 0}));
    EXPECT_EQ(window.doubleText->GetText(), "x2 $" + MoneyText::MoneyToString({2 * CREDIT, 0}));
    EXPECT_EQ(window.awayText->GetText(), "Your airport earned this\nin 1h 00m");
    // The credit is already in the balance while the window is open, which is why collecting below
    // must leave it at 7200.
    EXPECT_EQ(game.money, Coins(CREDIT));

    ButtonOf(window.collectText).OnClick().Invoke();
    EXPECT_FALSE(window.window->ActiveSelf());
    EXPECT_EQ(game.money, Coins(CREDIT));
    EXPECT_EQ(StoredMoney(), Coins(CREDIT));
    EXPECT_EQ(ResourceItems(), std::vector<std::string>{"welcome_back"});
}

TEST_F(WelcomeBackPanelTest, AVideoWatchedToTheEndDoublesTheCreditOnce) {
    Controller& game = ComeBackAfterAnHour();
    const WelcomeBackViews& window = game.views.welcomeBackWindow;
    ASSERT_TRUE(AdManager::IsRewardReady());
    ButtonOf(window.doubleText).OnClick().Invoke();
    EXPECT_TRUE(AdManager::Instance()->IsShowing());
    ASSERT_TRUE(RunUntilAdsClosed());
    // The video adds the credit a second time, 7200 + 7200 = 14400, and is reported as a resource
    // event of its own.
    EXPECT_EQ(game.money, Coins(2 * CREDIT));
    EXPECT_EQ(StoredMoney(), Coins(2 * CREDIT));
    EXPECT_FALSE(window.window->ActiveSelf());
    EXPECT_EQ(ResourceItems(), (std::vector<std::string>{"welcome_back", "welcome_back_x2"}));

    // The window is gone; a stale tap doubles nothing.
    game.Callback_CollectAwayEarningsX2();
    EXPECT_EQ(game.money, Coins(2 * CREDIT));
}

struct UnwatchedAd {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    // Closes the video before its end.
    bool skip;
};

class WelcomeBackUnwatchedAdTest : public WelcomeBackPanelTest, public ::testing::WithParamInterface<UnwatchedAd> {};

TEST_P(WelcomeBackUnwatchedAdTest, StillLetsThePlayerCollectThePlainCredit) {
    // Applied before the game launches, so that the ads start out with these settings.
    for (const auto& [key, value] : GetParam().settings) {
        engine::Settings::Set(key, value);
    }
    Controller& game = ComeBackAfterAnHour();
    const WelcomeBackViews& window = game.views.welcomeBackWindow;
    ButtonOf(window.doubleText).OnClick().Invoke();
    // Gives the video time to open before its close button is looked up.
    RunFrames(static_cast<int>(2.0 / FRAME));
    if (GetParam().skip) {
        auto* ad = engine::SceneManager::FindComponent<services::AdPanel>();
        ASSERT_NE(ad, nullptr);
        engine::SceneManager::Find("CloseButton")->GetComponent<engine::Button>()->OnClick().Invoke();
    }
    ASSERT_TRUE(RunUntilAdsClosed());
    // Six more seconds in which a late reward would show up in the balance. The window must also
    // stay open, or the player could no longer collect.
    RunFrames(static_cast<int>(6.0 / FRAME));
    EXPECT_EQ(game.money, Coins(CREDIT));
    EXPECT_TRUE(window.window->ActiveSelf());

    ButtonOf(window.collectText).OnClick().Invoke();
    EXPECT_FALSE(window.window->ActiveSelf());
    EXPECT_EQ(game.money, Coins(CREDIT));
    EXPECT_EQ(StoredMoney(), Coins(CREDIT));
    EXPECT_EQ(ResourceItems(), std::vector<std::string>{"welcome_back"});
}

// Automatic closing is off in the skipped case so that the video waits for the button. The other
// two cases have no video on screen to close, so skip is false.
INSTANTIATE_TEST_SUITE_P(
    Ads, WelcomeBackUnwatchedAdTest,
    ::testing::Values(UnwatchedAd{"Skipped", {{"ads.auto_close", "false"}}, true},
                      UnwatchedAd{"FailedToShow", {{"ads.display_failure_rate", "1"}}, false},
                      UnwatchedAd{"NoneLoaded", {{"ads.fill_rate", "0"}}, false}),
    [](const ::testing::TestParamInfo<UnwatchedAd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
