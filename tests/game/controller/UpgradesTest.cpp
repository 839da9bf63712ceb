/*
 * Exercises purchases for lines and the port, line unlocking, prestige, bus seats and the short
 * speed bursts, and ends with the number formatting used by labels. Most tests give the controller
 * a large balance, open a window and call the purchase callbacks directly. The window matters: it
 * selects the line that later purchases and resets act on. Several tests write levels or seats
 * straight into the controller to start just below a limit, then make the one call that reaches
 * it.
 */
#include "tests/game/AirportFixture.h"

#include "game/art/UiArt.h"
#include "game/controller/NumberText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace game {
namespace {

using testing::AirportFixture;

// Takes the base Component, so buttons and images can both be passed.
bool Shown(const engine::Component* part) { return part->GetGameObject()->ActiveSelf(); }

class UpgradesTest : public AirportFixture {
protected:
    // A balance no purchase in these tests exhausts.
    static void MakeRich(Controller& game) { game.AddCoinFunc(1, 20); }
};

TEST_F(UpgradesTest, TwentyNinePurchasesMaxTheLineWithTenPlanesAndCloseTheWindow) {
    Controller& game = Launch();
    MakeRich(game);
    game.UpgradeWindow(0);
    // The label counts from one while the field counts from zero, so an untouched line at level 0
    // reads as level 1.
    EXPECT_EQ(game.views.lineWindow.levelText->GetText(), "Level 1");
    EXPECT_EQ(game.views.lineWindow.speedText->GetText(), "100%\n <color=#15D560>+5%</color>");
    EXPECT_TRUE(game.views.lineWindow.window->ActiveSelf());

    std::vector<int> planes;
    for (int purchase = 0; purchase < 29; ++purchase) {
        game.Callback_UpgradeLine(0);
        planes.push_back(game.Line(0).planesCount);
    }
    EXPECT_EQ(game.Line(0).level, Controller::MAX_LINE_LEVEL);
    EXPECT_EQ(planes.front(), 1);
    // Index 2 is the third purchase, the one that brings the second plane.
    EXPECT_EQ(planes[2], 2);
    EXPECT_EQ(planes.back(), Controller::MAX_PLANES);
    // Compared with a tolerance because 29 separate float additions of 0.05 build up rounding
    // error. The exact result would be 2.45.
    EXPECT_NEAR(game.Line(0).speed, 1.0f + 29 * 0.05f, 1e-4f);
    // The purchase that reaches the top level closes the window by itself and brings up the reset
    // button.
    EXPECT_FALSE(game.views.lineWindow.window->ActiveSelf());
    EXPECT_TRUE(Shown(game.lineViews[0].lineResetBtn));

    game.Callback_UpgradeLine(0);
    EXPECT_EQ(game.Line(0).level, Controller::MAX_LINE_LEVEL);
}

TEST_F(UpgradesTest, BuyButtonActsOnTheLineLastShownAndUnaffordableChangesNothing) {
    Controller& game = Launch();
    game.level = 12;
    // Writing the level field triggers nothing by itself, so the unlock check has to be called
    // before the line can be opened.
    game.CheckUnlock();
    game.UnlockLine(1);
    MakeRich(game);
    game.UpgradeWindow(1);
    game.Callback_UpgradeLine(0);
    EXPECT_EQ(game.Line(1).level, 1);
    EXPECT_EQ(game.Line(0).level, 0);
    EXPECT_EQ(game.views.lineWindow.nameText->GetText(), "Stage 2 - " + game.Line(1).name);

    // With an empty balance the purchase must leave both level and price alone; a raised price
    // would mean that it had partly gone through.
    game.money = GroupArray{};
    const MoneyAmount price = game.Line(1).upgradeCost;
    game.Callback_UpgradeLine(1);
    EXPECT_EQ(game.Line(1).level, 1);
    EXPECT_EQ(game.Line(1).upgradeCost, price);
    EXPECT_FALSE(game.views.lineWindow.buyArrow->ActiveSelf());
}

TEST_F(UpgradesTest, LinesAreOfferedEveryTwelveLevelsAndOpenForFree) {
    Controller& game = Launch();
    const auto offered = [&game](int line) { return Shown(game.lineViews[line].lineUnlockBtn); };
    game.level = 11;
    game.CheckUnlock();
    EXPECT_FALSE(offered(1));
    // Level 11 is one short, so the call is refused even though it is made directly and not
    // through the button.
    game.UnlockLine(1);
    EXPECT_EQ(game.linesUnlocked, 1);

    game.level = 12;
    game.CheckUnlock();
    EXPECT_TRUE(offered(1));
    game.UnlockLine(2);
    EXPECT_EQ(game.linesUnlocked, 1);
    const GroupArray before = game.money;
    game.UnlockLine(1);
    EXPECT_EQ(game.linesUnlocked, 2);
    EXPECT_EQ(game.money, before);
    EXPECT_FALSE(offered(1));
    EXPECT_TRUE(Shown(game.lineViews[1].lineUpgradeBtn));
    EXPECT_EQ(game.Line(1).upgradeCost, Controller::Costs(0, 1));
    EXPECT_EQ(game.Line(1).planes.size(), 1u);

    game.CheckUnlock();
    EXPECT_FALSE(offered(2));
    game.level = 24;
    game.CheckUnlock();
    EXPECT_TRUE(offered(2));
}

TEST_F(UpgradesTest, PrestigeKeepsTheFareUntilTheNextPurchaseMultipliesIt) {
    Controller& game = Launch();
    MakeRich(game);
    game.EditLine(0).level = Controller::MAX_LINE_LEVEL;
    game.EditLine(0).ticketPrice = 777;
    game.ResetWindow(0);
    EXPECT_TRUE(game.views.lineWindow.resetPanel->ActiveSelf());
    EXPECT_FALSE(game.views.lineWindow.upgradePanel->ActiveSelf());

    // The 5 is ignored as well, and the line chosen by ResetWindow is the one that is reset.
    game.ResetLine(5);
    EXPECT_EQ(game.Line(0).prestige, 1);
    EXPECT_EQ(game.Line(0).level, 0);
    EXPECT_EQ(game.Line(0).planesCount, 1);
    EXPECT_EQ(game.Line(0).speed, 1.0f);
    EXPECT_EQ(game.Line(0).upgradeCost, Controller::Costs(0, 0));
    // The reset clears level, planes and speed but leaves the fare, so a prestige does not cut
    // income at once.
    EXPECT_EQ(game.Line(0).ticketPrice, 777);
    EXPECT_FALSE(Shown(game.lineViews[0].lineResetBtn));

    game.Callback_UpgradeLine(0);
    // The new fare is worked out from Profit for level 0, not from the old fare, so nothing of the
    // 777 remains.
    EXPECT_EQ(game.Line(0).ticketPrice, Controller::Profit(0, 0) * 2 * 2);
}

TEST_F(UpgradesTest, ThirdMedalGivesTheFinalLookAndNoFourth) {
    Controller& game = Launch();
    MakeRich(game);
    game.EditLine(0).prestige = 2;
    game.EditLine(0).level = Controller::MAX_LINE_LEVEL;
    game.ResetWindow(0);
    game.ResetLine(0);
    // One level below the top, so a single purchase gets there with the third medal already held.
    game.EditLine(0).level = Controller::MAX_LINE_LEVEL - 1;
    game.Callback_UpgradeLine(0);
    EXPECT_EQ(game.Line(0).prestige, 3);
    EXPECT_FALSE(Shown(game.lineViews[0].lineUpgradeBtn));
    EXPECT_EQ(game.lineViews[0].lineResetBtn->GetGameObject()->GetChild(0)->GetComponent<engine::Text>()->GetText(),
              "Max Level");

    // With the last medal reached a reset is refused outright, and the line keeps its top level
    // too.
    game.ResetLine(0);
    EXPECT_EQ(game.Line(0).prestige, Controller::MAX_PRESTIGE);
    EXPECT_EQ(game.Line(0).level, Controller::MAX_LINE_LEVEL);
}

TEST_F(UpgradesTest, PortLevelHundredShowsMaxHidesTheBuyButtonsAndKeepsTheWindowReachable) {
    Controller& game = Launch();
    MakeRich(game);
    game.UpgradePortWindow();
    EXPECT_EQ(game.views.portWindow.levelText->GetText(), "Level 1");
    EXPECT_EQ(game.views.portWindow.seatsText->GetText(), "4\n<color=#15D560>+1</color>");
    EXPECT_EQ(game.views.portWindow.vipText->GetText(), "1%\n<color=#15D560>+0.25%</color>");

    // Going from level 1 to 100 takes 99 purchases; the other 21 must change nothing.
    for (int purchase = 0; purchase < 120; ++purchase) {
        game.Callback_UpgradePort();
        // The speed may pass 12 by at most one final step, hence the small allowance.
        EXPECT_LE(game.portSpeed, 12.0f + 0.10526316f);
    }
    EXPECT_EQ(game.portLevel, 100);
    EXPECT_EQ(game.busSpeed, game.portSpeed * 0.02f);
    EXPECT_EQ(game.views.portWindow.speedText->GetText(), std::to_string(static_cast<int>(game.portSpeed * 60.0f)) +
                                                              "%\n<color=#15D560>MAX</color>");
    EXPECT_EQ(game.views.portWindow.vipText->GetText(), "26%\n<color=#15D560>MAX</color>");
    EXPECT_FALSE(Shown(game.views.portBuyBtn));
    EXPECT_FALSE(game.views.portArrow->ActiveSelf());
    EXPECT_FALSE(game.views.portBuyArrow->ActiveSelf());
    // The check after every fare keeps the arrow hidden, and the window still opens.
    game.PortUpgradeWindowClose();
    game.PortCheckUpgrade();
    EXPECT_FALSE(game.views.portArrow->ActiveSelf());
    EXPECT_TRUE(Shown(game.views.portSecondaryBtn));
    game.UpgradePortWindow();
    EXPECT_TRUE(game.views.portWindow.window->ActiveSelf());
    EXPECT_EQ(game.views.portWindow.levelText->GetText(), "Level 100");
    // Every fourth level from 4 to 100 gave one seat.
    const auto seats = PerBus(game, &BusState::seats);
    EXPECT_EQ(std::accumulate(seats.begin(), seats.end(), 0), 4 + 25);
}

TEST_F(UpgradesTest, BusSeatsStopAtThirty) {
    Controller& game = Launch();
    MakeRich(game);
    SetPerBus(game, &BusState::seats, {30, 29, 30});
    // The purchase leads to level 4, which grants a seat. Only the middle bus has room, so it goes
    // from 29 to 30.
    game.portLevel = 3;
    game.Callback_UpgradePort();
    EXPECT_EQ(PerBus(game, &BusState::seats), (std::array<int, 3>{30, 30, 30}));
    // Level 8 grants a seat again, but all buses are full and it must be dropped.
    game.portLevel = 7;
    game.Callback_UpgradePort();
    EXPECT_EQ(PerBus(game, &BusState::seats), (std::array<int, 3>{30, 30, 30}));
    EXPECT_EQ(game.views.portWindow.seatsText->GetText(), "30\n<color=#15D560>MAX</color>");
}

TEST_F(UpgradesTest, TapDuringABurstChangesNothingAndTheBurstEndsAfterTwoSeconds) {
    Controller& game = Launch();
    engine::Image* lineArrow = game.lineViews[0].lineArrowSpeed;
    engine::Image* portArrow = game.views.portSpeedBtn;
    // Compares textures, which is enough to tell the idle arrow from the burst one.
    const auto looks = [](const engine::Image* arrow, SpeedArrowLook look) {
        return arrow->GetSprite()->texture == UiArt::SpeedArrow(look).texture;
    };
    game.LineFaster(0);
    EXPECT_FLOAT_EQ(game.Line(0).speed, 4.0f);
    // A second tap must not multiply again: the speed stays at 4 and does not become 16.
    game.LineFaster(0);
    EXPECT_FLOAT_EQ(game.Line(0).speed, 4.0f);
    const float portSpeed = game.portSpeed;
    game.PortFaster();
    game.PortFaster();
    EXPECT_FLOAT_EQ(game.portSpeed, portSpeed * 2.0f);
    EXPECT_TRUE(looks(lineArrow, SpeedArrowLook::Burst));
    EXPECT_TRUE(looks(portArrow, SpeedArrowLook::Burst));

    RunFrames(125);
    EXPECT_FLOAT_EQ(game.Line(0).speed, 1.0f);
    EXPECT_FALSE(game.Line(0).speedBoosted);
    EXPECT_FLOAT_EQ(game.portSpeed, portSpeed);
    EXPECT_TRUE(looks(lineArrow, SpeedArrowLook::Idle));
    EXPECT_TRUE(looks(portArrow, SpeedArrowLook::Idle));
    // A tap works again once the burst is over, so the line is not left locked.
    game.LineFaster(0);
    EXPECT_FLOAT_EQ(game.Line(0).speed, 4.0f);
}

TEST_F(UpgradesTest, PurchasesWaitForTheInterstitial) {
    Controller& game = Launch();
    MakeRich(game);
    std::function<void()> pending;
    // Keeps only the latest purchase. The port's replaces the line's, so running it raises the
    // port level alone.
    game.interstitialGate = [&pending](std::function<void()> purchase) { pending = std::move(purchase); };
    game.UpgradeWindow(0);
    game.UpgradeLine(0);
    game.UpgradePort();
    EXPECT_EQ(game.Line(0).level, 0);
    EXPECT_EQ(game.portLevel, 1);
    pending();
    EXPECT_EQ(game.portLevel, 2);
}

TEST(NumberTextTest, ShortestFormsAsTheLabelsShowThem) {
    // 12345678 is below 2^24, so a float holds it exactly and every digit is printed; 1e20
    // switches to an exponent with a capital E and a sign.
    const std::pair<float, std::string> cases[] = {
        {2.5f, "2.5"}, {3.0f, "3"}, {1.25f, "1.25"}, {0.1f, "0.1"}, {12345678.0f, "12345678"}, {1e20f, "1E+20"}, {-4.75f, "-4.75"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberText::Shortest(value), text) << value;
    }
}

}  // namespace
}  // namespace game
