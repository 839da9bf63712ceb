/*
 * Checks what the controller reads from the Preferences store at launch and what it writes back.
 * Tests either fill the store, launch and inspect the controller, or change a running controller,
 * trigger a save and read the keys or launch again. A save comes from a quit, a pause, a purchase
 * or a direct SaveGame call. Keys must be in the store before Launch, because loading happens
 * there. A new Launch replaces the earlier scene, so a controller reference from before it must
 * not be used afterwards.
 */
#include "tests/game/AirportFixture.h"
#include "tests/game/MoneyTestSupport.h"

#include "game/actors/Plane.h"
#include "game/controller/SaveKeys.h"

#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace game {
namespace {

using engine::Preferences;
using testing::AirportFixture;
using testing::GroupsFrom;

// Matched as part of a log line, so the text around it may vary.
constexpr char FIRST_START_REPORT[] = "reported the start of level";

class PersistenceTest : public AirportFixture {};

TEST_F(PersistenceTest, FreshInstallStartsFromDefaultsAndReportsTheFirstLevelOnce) {
    engine::LogCapture log;
    Controller& fresh = Launch();
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.views.levelText->GetText(), "Level 1");
    EXPECT_EQ(fresh.money, GroupArray{});
    EXPECT_EQ(fresh.linesUnlocked, 1);
    EXPECT_EQ(fresh.portLevel, 1);
    // Buses do not start alike: the middle one has two seats, the others one each.
    EXPECT_EQ(PerBus(fresh, &BusState::seats), (std::array<int, 3>{1, 2, 1}));
    EXPECT_EQ(PerBus(fresh, &BusState::aboard), (std::array<int, 3>{1, 1, 1}));
    EXPECT_TRUE(fresh.tutorial);
    EXPECT_EQ(fresh.xpMax, (MoneyAmount{250, 0}));
    // This flag stays in the store and marks the report as made, which is why the second launch
    // below adds no further one.
    EXPECT_EQ(Preferences::GetInt(SaveKeys::FIRST_TARVIX_EVENT), 1);
    EXPECT_EQ(log.Count(FIRST_START_REPORT), 1u);

    Launch();
    EXPECT_EQ(log.Count(FIRST_START_REPORT), 1u);
}

// Splits a plain integer into groups of three digits, lowest first: 1234567 % 1000 = 567, then
// 1234 % 1000 = 234, then 1. The experience of 2500 becomes 500 and 2 in the same way.
TEST_F(PersistenceTest, LegacyBalanceBecomesGroupsBeforeTheSceneStarts) {
    Preferences::SetInt(SaveKeys::LEGACY_MONEY, 1234567);
    Preferences::SetInt(SaveKeys::LEGACY_XP, 2500);
    const Controller& converted = Launch();
    EXPECT_EQ(Preferences::GetInt("money0"), 567);
    EXPECT_EQ(Preferences::GetInt("money1"), 234);
    EXPECT_EQ(Preferences::GetInt("money2"), 1);
    // Nothing remains after the third group, so no fourth key is written, not even as zero.
    EXPECT_FALSE(Preferences::HasKey("money3"));
    EXPECT_EQ(converted.money, GroupsFrom({567, 234, 1}));
    EXPECT_EQ(converted.xp, GroupsFrom({500, 2}));
    EXPECT_NE(converted.views.moneyLargeText->GetText().find("1234567"), std::string::npos);
    // Records that the conversion is done; later launches leave the legacy keys alone.
    EXPECT_EQ(Preferences::GetInt(SaveKeys::NEW_MONEY_SYSTEM), 1);
}

TEST_F(PersistenceTest, LegacyConversionRunsOnceAndSkipsEmptyBalances) {
    Preferences::SetInt(SaveKeys::LEGACY_MONEY, 0);
    // A negative balance counts as empty, just like zero: neither leaves a group key behind.
    Preferences::SetInt(SaveKeys::LEGACY_XP, -5);
    Launch();
    EXPECT_FALSE(Preferences::HasKey("money0"));
    EXPECT_FALSE(Preferences::HasKey("xp0"));

    // Once converted, a legacy value left behind is not read again.
    Preferences::SetInt(SaveKeys::LEGACY_MONEY, 999999);
    EXPECT_EQ(Launch().money, GroupArray{});
}

TEST_F(PersistenceTest, StoredLevelZeroIsRepaired) {
    Preferences::SetInt(SaveKeys::LEVEL, 0);
    EXPECT_EQ(Launch().level, 1);
    // The repair reaches the store during the launch itself, since nothing in this test asks for a
    // save.
    EXPECT_EQ(Preferences::GetInt(SaveKeys::LEVEL), 1);
}

TEST_F(PersistenceTest, SecondLaunchRestoresEverySavedKey) {
    Preferences::SetInt(SaveKeys::LINES_UNLOCKED, 2);
    Controller& first = Launch();
    // The values from here on differ from the defaults, so a key that was not restored shows up as
    // a mismatch instead of passing by chance.
    first.money = GroupsFrom({12, 345, 6});
    first.xp = GroupsFrom({77});
    first.level = 14;
    first.tutorial = false;
    first.notif = false;
    first.vibrate = false;
    first.portSpeed = 2.5f;
    SetPerBus(first, &BusState::aboard, {3, 0, 2});
    first.portLevel = 9;
    first.vipChance = 3.25f;
    SetPerBus(first, &BusState::seats, {4, 5, 6});
    // Indexed by line and used twice, once to set the first controller and once to check the
    // second.
    const int levels[] = {7, 3};
    const float speeds[] = {1.35f, 1.15f};
    const int planes[] = {3, 2};
    const std::int32_t prices[] = {1234, 99};
    const int prestiges[] = {2, 1};
    for (int line = 0; line < 2; ++line) {
        first.EditLine(line).level = levels[line];
        first.EditLine(line).speed = speeds[line];
        first.EditLine(line).planesCount = planes[line];
        first.EditLine(line).ticketPrice = prices[line];
        first.EditLine(line).prestige = prestiges[line];
    }
    // This is the step that saves; the assignments above changed only memory.
    engine::SceneManager::BroadcastApplicationQuit();

    // The first controller goes with its scene; only the store carries the state over.
    const Controller& second = Launch();
    EXPECT_EQ(second.money, GroupsFrom({12, 345, 6}));
    EXPECT_EQ(second.xp, GroupsFrom({77}));
    EXPECT_EQ(second.level, 14);
    EXPECT_EQ(second.views.levelText->GetText(), "Level 14");
    EXPECT_FALSE(second.tutorial);
    EXPECT_FALSE(second.notif);
    EXPECT_FALSE(second.vibrate);
    EXPECT_FLOAT_EQ(second.portSpeed, 2.5f);
    EXPECT_EQ(PerBus(second, &BusState::aboard), (std::array<int, 3>{3, 0, 2}));
    EXPECT_EQ(second.portLevel, 9);
    // Upgrade costs are expected to follow from the restored level, here level 9, and the line
    // costs below follow the same rule.
    EXPECT_EQ(second.portUpgradeCost, Controller::CostAirport(9));
    EXPECT_FLOAT_EQ(second.vipChance, 3.25f);
    EXPECT_EQ(PerBus(second, &BusState::seats), (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(second.linesUnlocked, 2);
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(second.Line(line).level, levels[line]) << "line " << line;
        EXPECT_FLOAT_EQ(second.Line(line).speed, speeds[line]) << "line " << line;
        EXPECT_EQ(second.Line(line).planesCount, planes[line]) << "line " << line;
        // The count alone is not enough: the launch must also have created that many planes.
        EXPECT_EQ(second.Line(line).planes.size(), static_cast<std::size_t>(planes[line])) << "line " << line;
        EXPECT_EQ(second.Line(line).ticketPrice, prices[line]) << "line " << line;
        EXPECT_EQ(second.Line(line).prestige, prestiges[line]) << "line " << line;
        EXPECT_EQ(second.Line(line).upgradeCost, Controller::Costs(levels[line], line)) << "line " << line;
    }
}

// A game stored by an earlier build: every key the game saves, under its stored name.
TEST_F(PersistenceTest, AStoredGameLoadsToItsStateAndASaveWritesTheSameKeysBack) {
    // One table serves three passes: its values are stored, compared with the loaded controller,
    // and compared with what a save writes back. The keys are literals and not SaveKeys constants,
    // so changing a constant fails here instead of silently orphaning players' saved games. Flags
    // are mapped to 1 or 0 to fit the integer column.
    const struct {
        const char* key;
        int stored;
        std::function<int(const Controller&)> loaded;
    } ints[] = {
        {"money0", 12, [](const Controller& game) { return game.money[0]; }},
        {"money1", 345, [](const Controller& game) { return game.money[1]; }},
        {"xp0", 77, [](const Controller& game) { return game.xp[0]; }},
        {"level", 14, [](const Controller& game) { return game.level; }},
        {"notif", 0, [](const Controller& game) { return game.notif ? 1 : 0; }},
        {"tutorial", 0, [](const Controller& game) { return game.tutorial ? 1 : 0; }},
        {"vibrate", 1, [](const Controller& game) { return game.vibrate ? 1 : 0; }},
        {"busCount0", 3, [](const Controller& game) { return game.Bus(0).aboard; }},
        {"busCount1", 0, [](const Controller& game) { return game.Bus(1).aboard; }},
        {"busCount2", 2, [](const Controller& game) { return game.Bus(2).aboard; }},
        {"portLevel", 9, [](const Controller& game) { return game.portLevel; }},
        {"maxBus0", 4, [](const Controller& game) { return game.Bus(0).seats; }},
        {"maxBus1", 5, [](const Controller& game) { return game.Bus(1).seats; }},
        {"maxBus2", 6, [](const Controller& game) { return game.Bus(2).seats; }},
        {"linesUnlocked", 2, [](const Controller& game) { return game.linesUnlocked; }},
        {"lineLevel0", 7, [](const Controller& game) { return game.Line(0).level; }},
        {"lineLevel1", 3, [](const Controller& game) { return game.Line(1).level; }},
        {"linePlanesCount0", 3, [](const Controller& game) { return game.Line(0).planesCount; }},
        {"linePlanesCount1", 2, [](const Controller& game) { return game.Line(1).planesCount; }},
        {"ticketPrice0", 1234, [](const Controller& game) { return game.Line(0).ticketPrice; }},
        {"ticketPrice1", 99, [](const Controller& game) { return game.Line(1).ticketPrice; }},
        {"linePrestige0", 2, [](const Controller& game) { return game.Line(0).prestige; }},
        {"linePrestige1", 1, [](const Controller& game) { return game.Line(1).prestige; }},
    };
    // Kept apart from the integers because the store has separate setters and getters for floats.
    const struct {
        const char* key;
        float stored;
        std::function<float(const Controller&)> loaded;
    } floats[] = {
        {"portSpeed", 2.5f, [](const Controller& game) { return game.portSpeed; }},
        {"vipChance", 3.25f, [](const Controller& game) { return game.vipChance; }},
        {"lineSpeed0", 1.35f, [](const Controller& game) { return game.Line(0).speed; }},
        {"lineSpeed1", 1.15f, [](const Controller& game) { return game.Line(1).speed; }},
    };
    // Marks the balance as already held in groups, the form in which money0, money1 and xp0 are
    // given.
    Preferences::SetInt(SaveKeys::NEW_MONEY_SYSTEM, 1);
    for (const auto& entry : ints) {
        Preferences::SetInt(entry.key, entry.stored);
    }
    for (const auto& entry : floats) {
        Preferences::SetFloat(entry.key, entry.stored);
    }

    Controller& running = Launch();
    for (const auto& entry : ints) {
        EXPECT_EQ(entry.loaded(running), entry.stored) << entry.key;
    }
    for (const auto& entry : floats) {
        EXPECT_FLOAT_EQ(entry.loaded(running), entry.stored) << entry.key;
    }
    EXPECT_EQ(running.Line(1).upgradeCost, Controller::Costs(3, 1));
    EXPECT_EQ(running.Line(1).planes.size(), 2u);

    // Empties the store first, so whatever is found below was written by SaveGame and is not left
    // over from the setup.
    Preferences::DeleteAll();
    running.ForgetStoredValues();
    running.SaveGame();
    for (const auto& entry : ints) {
        // No entry stores -1, so a missing key fails here; a default of 0 would pass for entries
        // whose stored value is 0.
        EXPECT_EQ(Preferences::GetInt(entry.key, -1), entry.stored) << entry.key;
    }
    for (const auto& entry : floats) {
        EXPECT_FLOAT_EQ(Preferences::GetFloat(entry.key, -1.0f), entry.stored) << entry.key;
    }
    // linesUnlocked is 2, which makes index 2 the first closed line.
    EXPECT_FALSE(Preferences::HasKey("lineLevel2")) << "a closed line is not saved";
}

TEST_F(PersistenceTest, APauseSavesAndAResumeDoesNot) {
    Controller& running = Launch();
    running.level = 5;
    // False means the game is resuming. The level set above must stay in memory only, and the
    // absent key also shows that a plain launch does not write it.
    engine::SceneManager::BroadcastApplicationPause(false);
    EXPECT_FALSE(Preferences::HasKey(SaveKeys::LEVEL));
    EXPECT_FALSE(Preferences::HasKey("money0"));

    engine::SceneManager::BroadcastApplicationPause(true);
    EXPECT_EQ(Preferences::GetInt(SaveKeys::LEVEL), 5);
}

TEST_F(PersistenceTest, KeysOfClosedLinesAreNeitherReadNorWritten) {
    Preferences::SetInt("lineLevel1", 7);
    Preferences::SetInt("ticketPrice1", 5);
    Controller& running = Launch();
    EXPECT_EQ(running.Line(1).level, 0);
    EXPECT_EQ(running.Line(1).ticketPrice, 120);
    // Changes a closed line in memory, to show that the save below passes it over.
    running.EditLine(2).level = 4;
    running.SaveGame();
    // Saving leaves the old keys of a closed line as they were, neither overwriting nor deleting
    // them.
    EXPECT_EQ(Preferences::GetInt("lineLevel1"), 7);
    EXPECT_EQ(Preferences::GetInt("ticketPrice1"), 5);
    EXPECT_FALSE(Preferences::HasKey("lineLevel2"));
    EXPECT_FALSE(Preferences::HasKey("linePrestige1"));
    // Proves that the save did run; without it, the missing keys above could simply mean that
    // nothing was written.
    EXPECT_TRUE(Preferences::HasKey("linePrestige0"));
}

TEST_F(PersistenceTest, OpenLinesDefaultToTheSceneValues) {
    // The line is open but has no keys of its own, so each of its values must come from the scene.
    Preferences::SetInt(SaveKeys::LINES_UNLOCKED, 2);
    const Controller& running = Launch();
    EXPECT_EQ(running.Line(1).ticketPrice, 120);
    EXPECT_EQ(running.Line(1).prestige, 0);
    EXPECT_EQ(running.Line(1).level, 0);
    EXPECT_FLOAT_EQ(running.Line(1).speed, 1.0f);
    EXPECT_EQ(running.Line(1).planesCount, 1);
}

TEST_F(PersistenceTest, DamagedValuesAreReadAsTheirDefaults) {
    // Each value falls outside what its key may hold. A group goes up to 999, so 5000 is too
    // large; a prestige of 9 exceeds the limit of three medals; port level 101 is one past the
    // last.
    const struct {
        const char* key;
        int stored;
    } damaged[] = {
        {"money3", 5000},          {"xp0", -1},       {"level", -4},           {"linesUnlocked", 99},
        {"linePlanesCount0", 1000000}, {"ticketPrice0", -20}, {"linePrestige0", 9}, {"maxBus1", 0},
        {"busCount2", 1000000},    {"lineLevel0", std::numeric_limits<int>::max()}, {"portLevel", 101},
    };
    // The store keeps no NaN (SQLite writes it as NULL), but infinities and any size of number.
    const struct {
        const char* key;
        float stored;
    } damagedFloats[] = {
        {"portSpeed", -std::numeric_limits<float>::infinity()}, {"vipChance", 1e30f},
        {"lineSpeed0", std::numeric_limits<float>::infinity()}, {"PlaneSpeedMult", 0.0f},
    };
    for (const auto& entry : damaged) {
        Preferences::SetInt(entry.key, entry.stored);
    }
    for (const auto& entry : damagedFloats) {
        // Asserted because a value the store refused would leave its key missing, and the default
        // seen later would say nothing about damaged data.
        ASSERT_TRUE(Preferences::SetFloat(entry.key, entry.stored)) << entry.key;
    }
    // Capturing has to start before the launch, as the rejected values are logged while loading.
    engine::LogCapture log;
    const Controller& running = Launch();
    EXPECT_EQ(running.money, GroupArray{});
    EXPECT_EQ(running.xp, GroupArray{});
    EXPECT_EQ(running.level, 1);
    EXPECT_EQ(running.linesUnlocked, 1);
    EXPECT_EQ(running.Line(0).planesCount, 1);
    EXPECT_EQ(running.Line(0).planes.size(), 1u);
    EXPECT_EQ(running.Line(0).ticketPrice, 10);
    EXPECT_EQ(running.Line(0).prestige, 0);
    // The defaults belong to each bus: bus 1 falls back to its own two seats, as on a fresh
    // install.
    EXPECT_EQ(running.Bus(1).seats, 2);
    EXPECT_EQ(running.Bus(2).aboard, 1);
    EXPECT_EQ(running.Line(0).level, 0);
    // The cost must come from the repaired level 0 and not from the huge stored one.
    EXPECT_EQ(running.Line(0).upgradeCost, Controller::Costs(0, 0));
    EXPECT_EQ(running.portLevel, 1);
    EXPECT_EQ(running.portUpgradeCost, Controller::CostAirport(1));
    EXPECT_FLOAT_EQ(running.portSpeed, 1.0f);
    EXPECT_FLOAT_EQ(running.vipChance, 1.0f);
    EXPECT_FLOAT_EQ(running.Line(0).speed, 1.0f);
    EXPECT_FLOAT_EQ(running.planeSpeedMult, 1.0f);
    // Guards the front() call below, which is undefined on an empty container.
    ASSERT_FALSE(running.Line(0).planes.empty());
    RunFrames(1);
    // With both the line speed and the plane multiplier back at 1, the plane flies at its plain
    // speed of 100.
    EXPECT_FLOAT_EQ(running.Line(0).planes.front()->speed, 100.0f);
    for (const auto& entry : damaged) {
        // A rejected value is not replaced silently: the log must name its key.
        EXPECT_TRUE(log.Contains(std::string("saved ") + entry.key + " = ")) << entry.key;
    }
    for (const auto& entry : damagedFloats) {
        EXPECT_TRUE(log.Contains(std::string("saved ") + entry.key + " = ")) << entry.key;
    }
}

TEST_F(PersistenceTest, ASaveDuringBurstsStoresTheBaseSpeeds) {
    Controller& running = Launch();
    running.AddCoinFunc(1, 20);
    // Both bursts start from speed 1: the line goes to 4 and the port to 2.
    running.LineFaster(0);
    running.PortFaster();
    ASSERT_FLOAT_EQ(running.Line(0).speed, 4.0f);
    ASSERT_FLOAT_EQ(running.portSpeed, 2.0f);
    // A purchase in the burst saves at once, as a pause does.
    running.UpgradeWindow(0);
    running.Callback_UpgradeLine(0);
    // The purchase raises the base from 1 to 1.05 while the burst is running. Storing the current
    // speed instead would make the burst permanent after a relaunch.
    EXPECT_FLOAT_EQ(Preferences::GetFloat(SaveKeys::Indexed(SaveKeys::LINE_SPEED, 0)), 1.05f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(SaveKeys::PORT_SPEED), 1.0f);
    // Saves a second time by the other route, still inside the bursts, and must store the same
    // base speeds.
    engine::SceneManager::BroadcastApplicationPause(true);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(SaveKeys::Indexed(SaveKeys::LINE_SPEED, 0)), 1.05f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(SaveKeys::PORT_SPEED), 1.0f);

    const Controller& relaunched = Launch();
    EXPECT_FLOAT_EQ(relaunched.Line(0).speed, 1.05f);
    EXPECT_FLOAT_EQ(relaunched.portSpeed, 1.0f);
}

TEST_F(PersistenceTest, ALineOfferedButNotOpenedIsStillOfferedAfterARelaunch) {
    Controller& running = Launch();
    running.AddLevelTest(11);
    ASSERT_TRUE(running.lineViews[1].lineUnlockBtn->GetGameObject()->ActiveSelf());
    engine::SceneManager::BroadcastApplicationQuit();

    Controller& relaunched = Launch();
    EXPECT_EQ(relaunched.level, 12);
    EXPECT_TRUE(relaunched.lineViews[1].lineUnlockBtn->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(relaunched.lineViews[1].lineUnlockPlus->ActiveSelf());
    EXPECT_FALSE(relaunched.lineViews[2].lineUnlockBtn->GetGameObject()->ActiveSelf());
    // Shows that the restored button is more than a picture: the line can really be opened.
    relaunched.UnlockLine(1);
    EXPECT_EQ(relaunched.linesUnlocked, 2);
}

}  // namespace
}  // namespace game
