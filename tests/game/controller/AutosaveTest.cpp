#include "tests/game/MoneyTestSupport.h"
#include "tests/game/SavedGameFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::Preferences;
using testing::GroupsAt;
using testing::SavedGameFixture;

class AutosaveTest : public SavedGameFixture {
protected:
    // Launched with a balance no purchase here exhausts, saved once.
    Controller& LaunchRich() {
        Controller& game = Launch();
        StopBuses(game);
        game.AddCoinFunc(1, 20);
        game.SaveGame();
        return game;
    }
};

struct SavedAction {
    const char* name;
    std::function<void(Controller&)> act;
    // What the store holds once the action has run, with no pause and no quit.
    std::function<bool()> stored;
};

// No pause and no quit follows: only the save right after each action keeps it, with the coins
// earned just before and the time it was made.
TEST_F(AutosaveTest, EveryPurchaseLevelUpPrestigeAndBoostIsStoredAtOnce) {
    const SavedAction actions[] = {
        {"line level", [](Controller& game) { game.UpgradeWindow(0); game.Callback_UpgradeLine(0); },
         [] { return Preferences::GetInt("lineLevel0") == 1; }},
        {"port level", [](Controller& game) { game.Callback_UpgradePort(); },
         [] { return Preferences::GetInt("portLevel") == 2; }},
        {"level-up", [](Controller& game) { game.AddLevelTest(11); game.Callback_LevelUp(0); },
         [] { return Preferences::GetInt("level") == 13; }},
        {"new line", [](Controller& game) { game.UnlockLine(1); },
         [] { return Preferences::GetInt("linesUnlocked") == 2; }},
        {"prestige", [](Controller& game) { game.EditLine(0).level = 29; game.UpgradeWindow(0); game.ResetLine(0); },
         [] { return Preferences::GetInt("linePrestige0") == 1 && Preferences::GetInt("lineLevel0") == 0; }},
        {"bird", [](Controller& game) { game.Callback_CollectBird(4); }, [] { return true; }},
        {"double money", [](Controller& game) { game.Callback_DoubleBoost(); }, [] { return true; }},
        {"boom", [](Controller& game) { game.Callback_BoomBoost(); }, [] { return true; }},
        {"twofold", [](Controller& game) { game.Callback_TwoxBoost(); }, [] { return true; }},
        {"fourfold", [](Controller& game) { game.Callback_FourxBoost(); }, [] { return true; }},
    };
    Controller& game = LaunchRich();
    for (const SavedAction& action : actions) {
        MoveWall(1s);
        game.AddCoinFunc(7, 0);
        action.act(game);
        EXPECT_TRUE(action.stored()) << action.name;
        EXPECT_EQ(StoredMoney(), game.money) << action.name;
        EXPECT_EQ(StoredStamp(), StampOf(Wall())) << action.name;
    }
}

TEST_F(AutosaveTest, SavesEveryThirtySecondsOfRealTimeWhateverTheGameTime) {
    Controller& game = LaunchRich();
    game.AddCoinFunc(5, 0);
    // Game time runs ten times as fast and passes the period; real time does not.
    engine::Time::SetTimeScale(10.0f);
    RunFrames(300);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NE(StoredMoney(), game.money);
    // Each period counts from the save before.
    for (int period = 0; period < 2; ++period) {
        game.AddCoinFunc(5, 0);
        AdvanceRealTime(29s);
        RunFrames(1);
        EXPECT_NE(StoredMoney(), game.money) << period;
        AdvanceRealTime(1s);
        RunFrames(1);
        EXPECT_EQ(StoredMoney(), game.money) << period;
    }
}

// Only changed keys are written; keys changed past the save are written again after they are
// forgotten, and a save that failed is written again in full.
TEST_F(AutosaveTest, ASaveWritesWhatChangedAndRewritesWhatItCannotVouchFor) {
    Controller& game = LaunchRich();
    Preferences::SetInt("money20", 0);
    Preferences::SetInt("level", 7);
    game.SaveGame();
    EXPECT_EQ(Preferences::GetInt("money20"), 0);

    game.ForgetStoredValues();
    game.SaveGame();
    EXPECT_EQ(Preferences::GetInt("money20"), 1);
    EXPECT_EQ(Preferences::GetInt("level"), 1);

    FailWallAfter(0);
    game.AddCoinFunc(3, 0);
    game.SaveGame();
    EXPECT_EQ(StoredMoney(), GroupsAt({{20, 1}}));
    FailWallAfter(-1);
    game.SaveGame();
    EXPECT_EQ(StoredMoney(), game.money);
}

}  // namespace
}  // namespace game
