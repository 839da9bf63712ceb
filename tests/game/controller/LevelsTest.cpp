/*
 * Runs the airport scene and drives its Controller by hand, covering the experience bar, level-up,
 * timed boosts, birds and the settings switches. Each test launches first, calls the methods that
 * buttons and fares would call, then compares the controller's fields with what the views show.
 * Time-dependent tests turn seconds into a frame count with FRAME and step through it. Tests that
 * compare balances while frames run stop the buses first, so that no fare slips into the sum.
 */
#include "tests/game/AirportFixture.h"
#include "tests/game/MoneyTestSupport.h"

#include "game/actors/Bird.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using testing::AirportFixture;
using testing::GroupsFrom;

class LevelsTest : public AirportFixture {
protected:
    // Counts every child of the canvas, so it is right only while birds are the sole objects
    // placed there.
    int Birds(const Controller& game) const { return game.views.birdCanvas->GetGameObject()->ChildCount(); }
};

TEST_F(LevelsTest, FaresReachingTheRequirementLightTheButtonAndStopExperience) {
    Controller& game = Launch();
    ASSERT_EQ(game.xpMax, (MoneyAmount{250, 0}));
    game.AddMoney(100, 0);
    game.AddMoney(100, 0);
    EXPECT_FALSE(game.views.levelUpButton->Interactable());
    // Integer arithmetic drops the remainder: 200 * 333 = 66600, / 250 = 266, minus 333 gives -67.
    // A full bar gives 333 - 333 = 0, the zero position checked after the next fare.
    EXPECT_EQ(game.views.progressBarImg->LocalPosition().x, 200 * 333 / 250 - 333);
    game.AddMoney(50, 0);
    EXPECT_TRUE(game.views.levelUpButton->Interactable());
    EXPECT_EQ(game.views.progressBarImg->LocalPosition(), engine::Vector3::Zero());
    EXPECT_TRUE(game.views.levelUpArrow->ActiveSelf());
    // Experience is already at its limit of 250, so this fare reaches the balance alone: 250 + 100
    // = 350.
    game.AddMoney(100, 0);
    EXPECT_EQ(game.curXp, 250);
    EXPECT_EQ(game.xp, GroupsFrom({250}));
    EXPECT_EQ(game.money, GroupsFrom({350}));
}

TEST_F(LevelsTest, LevelUpBeforeTheRequirementDoesNothing) {
    Controller& game = Launch();
    game.LevelUp(0);
    game.LevelUp(1);
    EXPECT_EQ(game.level, 1);
}

TEST_F(LevelsTest, FourfoldLevelUpAtElevenPaysFourHundredThousandAndOffersTheNextLine) {
    Controller& game = Launch();
    // Adds ten levels to the starting 1. The next level-up then lands on 12, the level at which
    // the second line is offered.
    game.AddLevelTest(10);
    ASSERT_EQ(game.level, 11);
    // Puts the tutorial at the step that this level-up completes; the checks below expect the
    // tutorial off and its point 3 gone.
    game.tutStep = 3;
    game.LevelUpWindow();
    EXPECT_EQ(game.views.levelUpWindow.fourfoldText->GetText(), "x4 $400K");
    // The argument picks the reward here and is not a multiplier: 1 takes the x4 offer.
    game.Callback_LevelUp(1);
    EXPECT_EQ(game.level, 12);
    EXPECT_EQ(game.views.levelText->GetText(), "Level 12");
    // Groups run from the lowest up in thousands, so {0, 400} is 400,000, the $400K the window
    // promised.
    EXPECT_EQ(game.money, GroupsFrom({0, 400}));
    EXPECT_EQ(game.xp, GroupArray{});
    EXPECT_EQ(game.xpMax, game.xpRequired());
    EXPECT_FALSE(game.tutorial);
    EXPECT_EQ(game.views.tutorPoints[3], nullptr);
    EXPECT_TRUE(game.lineViews[1].lineUnlockBtn->GetGameObject()->ActiveSelf());
}

struct SpeedBoostCase {
    const char* name;
    // A member pointer lets one test body start whichever boost the case names.
    void (Controller::*take)();
    float factor;
    double realSeconds;
};

class SpeedBoostTest : public LevelsTest, public ::testing::WithParamInterface<SpeedBoostCase> {};

TEST_P(SpeedBoostTest, LastsItsSecondsOfRealTimeAtItsFactor) {
    Controller& game = Launch();
    (game.*GetParam().take)();
    // The two runs straddle the end of the boost: six frames short of it the boost must still
    // hold, and six frames past it must be over. The margin absorbs the truncation here and
    // rounding in the timer.
    const int frames = static_cast<int>(GetParam().realSeconds / FRAME);
    RunFrames(frames - 6);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GetParam().factor);
    EXPECT_TRUE(game.views.rightTimer->ActiveSelf());
    EXPECT_FALSE(game.views.boomBtn->ActiveSelf());
    RunFrames(12);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(game.views.rightTimer->ActiveSelf());
}

// The last argument names each case after its own text; gtest needs those suffixes to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Boosts, SpeedBoostTest,
                         ::testing::Values(SpeedBoostCase{"Boom", &Controller::Callback_BoomBoost, 10.0f, 6.0},
                                           SpeedBoostCase{"Twofold", &Controller::Callback_TwoxBoost, 2.0f, 16.0},
                                           SpeedBoostCase{"Fourfold", &Controller::Callback_FourxBoost, 3.0f, 16.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, DoubleMoneyDoublesEveryEarningButNotExperience) {
    Controller& game = Launch();
    StopBuses(game);
    game.Callback_DoubleBoost();
    RunFrames(1);
    ASSERT_EQ(game.moneyBoost, 2);
    game.AddMoney(100, 0);
    game.AddMoney(MoneyAmount{5, 1});
    // In the lowest group 100 becomes 200, and in the next one 5 becomes 10. Experience takes the
    // undoubled 100 and 5, both in its lowest group.
    EXPECT_EQ(game.money, GroupsFrom({200, 10}));
    EXPECT_EQ(game.xp, GroupsFrom({105}));
    EXPECT_TRUE(game.views.leftTimer->ActiveSelf());
    EXPECT_EQ(game.views.leftTimerText->GetText(), "05:00");
}

TEST_F(LevelsTest, DoubleMoneyCountsRealSecondsThroughASpeedBoost) {
    Controller& game = Launch();
    StopBuses(game);
    game.Callback_DoubleBoost();
    game.Callback_BoomBoost();
    // Stops half a second before the six-second boost ends, so time still runs tenfold. A timer on
    // scaled time would have lost about 55 seconds by now instead of 5.5.
    RunFrames(static_cast<int>(5.5 / FRAME));
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 10.0f);
    // 5.5 real seconds off the 301 it starts at (its label shows 05:00 for the first second).
    EXPECT_EQ(game.views.leftTimerText->GetText(), "04:55");
    EXPECT_EQ(game.moneyBoost, 2);
}

TEST_F(LevelsTest, CollectingTheLevelUpHidesItsArrow) {
    Controller& game = Launch();
    game.AddMoney(250, 0);
    ASSERT_TRUE(game.views.levelUpArrow->ActiveSelf());
    game.Callback_LevelUp(0);
    EXPECT_EQ(game.level, 2);
    EXPECT_FALSE(game.views.levelUpArrow->ActiveSelf());
}

TEST_F(LevelsTest, RewardsWaitForTheWatchedVideo) {
    Controller& game = Launch();
    std::function<void()> granted;
    // Stands in for the video: it keeps the reward instead of running it, and the test calls it
    // later as if the video had been watched.
    game.rewardedGate = [&granted](std::function<void()> reward) { granted = std::move(reward); };
    game.BoomBoost();
    RunFrames(1);
    EXPECT_EQ(game.boomTimer, 0.0f);
    granted();
    // No frame runs between the grant and this check, so the timer still holds its exact starting
    // value.
    EXPECT_EQ(game.boomTimer, 6.0f);
}

TEST_F(LevelsTest, BirdFliesInAfterFortySecondsAndATouchOpensItsWindow) {
    Controller& game = Launch();
    StopBuses(game);
    RunFrames(static_cast<int>(39.5 / FRAME));
    EXPECT_EQ(Birds(game), 0);
    // Carries the clock from 39.5 seconds past the fortieth, when the first bird is due.
    RunFrames(60);
    ASSERT_EQ(Birds(game), 1);
    auto* bird = game.views.birdCanvas->GetGameObject()->GetChild(0)->GetComponent<Bird>();
    ASSERT_NE(bird, nullptr);
    bird->OnPointerDown({});
    RunFrames(1);
    EXPECT_EQ(Birds(game), 0);
    EXPECT_TRUE(game.views.birdWindow.window->ActiveSelf());

    // Reward and balance are both read before collecting, so the expected sum is built from the
    // state the payment starts from.
    const MoneyAmount reward = game.birdCost();
    const GroupArray before = game.money;
    game.Callback_CollectBird(4);
    GroupArray expected = before;
    const MoneyAmount fourfold = Controller::GetMultipliedMoney(reward, 4);
    expected.Add(fourfold.value, fourfold.spot);
    EXPECT_EQ(game.money, expected);
    EXPECT_FALSE(game.views.birdWindow.window->ActiveSelf());
}

TEST_F(LevelsTest, BirdPastTheEdgeEitherWayDisappearsUnpaid) {
    Controller& game = Launch();
    StopBuses(game);
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject* bird = engine::Object::Instantiate(*game.prefabs.bird, game.views.birdCanvas);
        // The bird starts at 2.9 and heads outward to 4.0 on the same side, so it must cross the
        // edge without being touched.
        bird->GetTransform()->SetPosition({2.9f * side, 0.0f, 0.0f});
        bird->GetComponent<Bird>()->target = {4.0f * side, 0.0f, 0.0f};
        const GroupArray before = game.money;
        EXPECT_TRUE(RunUntil([&] { return Birds(game) == 0; }, 120)) << side;
        EXPECT_EQ(game.money, before);
        EXPECT_FALSE(game.views.birdWindow.window->ActiveSelf());
    }
}

TEST_F(LevelsTest, SwitchesFlipAndShowTheirState) {
    Controller& game = Launch();
    game.SettingsWindow();
    EXPECT_TRUE(game.views.settings.tab->ActiveSelf());
    EXPECT_TRUE(game.views.settings.vibrateSwitch->GetBool("Active"));
    game.Vibr();
    game.Notif();
    EXPECT_FALSE(game.vibrate);
    EXPECT_FALSE(game.notif);
    EXPECT_FALSE(game.views.settings.notifSwitch->GetBool("Active"));
    // Vibration is observed through the log, and capturing starts only now so that the switch taps
    // above are not counted.
    engine::LogCapture log;
    game.LineFaster(0);
    EXPECT_EQ(log.Count("vibration pulse"), 0u);
    game.Vibr();
    game.PortFaster();
    EXPECT_EQ(log.Count("vibration pulse"), 1u);
    game.SettingsClose();
    EXPECT_FALSE(game.views.settings.tab->ActiveSelf());
}

}  // namespace
}  // namespace game
