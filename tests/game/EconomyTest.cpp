/*
 * Pins the results of the economy formulas for levels, prices, rewards and earnings to exact
 * values. Large money amounts come as a number and a count of dropped three-digit groups:
 * 2,218,557,440 becomes {2218, 2}. Many rows sit where the arithmetic is delicate: at block
 * restarts, past 32 bits, at upper limits and where single precision decides the rounding.
 */
#include "game/economy/Economy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "tests/game/MoneyTestSupport.h"

namespace game {
namespace {

constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();

// Levels twelve apart can keep the same proportions: 250 at level 1 and 30,300 at 13, or 6,000 at
// 5 and 727,200 at 17, are both a factor of 121.2. The requirement still drops from 55,000 at
// level 11 to 14,540 at 12, so it must not be taken as rising with every level.
TEST(EconomyTest, XpRequiredRestartsEveryTwelveLevelsScaledUp) {
    const std::pair<int, MoneyAmount> cases[] = {
        {1, {250, 0}},     {2, {500, 0}},      {3, {1100, 0}},   {5, {6000, 0}},
        {9, {27000, 0}},   {11, {55000, 0}},   {12, {14540, 0}}, {13, {30300, 0}},
        {17, {727200, 0}}, {18, {1333, 1}},    {24, {1250, 1}},  {36, {883000, 0}},
        {92, {4222, 3}},   {250, {555300, 7}},
    };
    for (const auto& [level, required] : cases) {
        EXPECT_EQ(Economy::xpRequired(level), required) << "level " << level;
    }
    EXPECT_THROW((void)Economy::xpRequired(-1), std::invalid_argument);
}

// Levels 20 and 21 lie on either side of the wrap: the price falls from 984 thousand to 1,969.
TEST(EconomyTest, CostAirportWrapsItsCoefficientsEveryTwentyLevels) {
    const std::pair<int, MoneyAmount> cases[] = {
        {1, {19, 0}}, {2, {42, 0}}, {10, {38115, 0}}, {20, {984, 1}}, {21, {1969, 0}}, {100, {292, 1}}};
    for (const auto& [level, price] : cases) {
        EXPECT_EQ(Economy::CostAirport(level), price) << "level " << level;
    }
}

TEST(EconomyTest, CostsGrowWithLineAndLevel) {
    // The level comes before the line in each row. Levels 29, 40 and -1 give {2, 0} on three
    // different lines instead of an error, while a negative line throws.
    const struct {
        int lineLevel;
        int line;
        MoneyAmount price;
    } cases[] = {
        {0, 0, {4, 0}},     {1, 0, {10, 0}},    {28, 0, {15000, 0}}, {0, 1, {97, 0}},
        {0, 2, {1667, 0}},  {28, 10, {476, 2}}, {29, 0, {2, 0}},     {40, 5, {2, 0}},
        {-1, 3, {2, 0}},
        // Past 32 bits before scaling: 2,218,557,440 and about 2.9 x 10^12.
        {23, 11, {2218, 2}}, {28, 32, {10771, 4}},
        // So large that it no longer fits 64 bits: kept at the largest price instead of wrapping.
        {28, 200, {9223, 5}},
    };
    // The largest price is the signed 64-bit maximum, 9,223,372,036,854,775,807, which is {9223,
    // 5} once five digit groups are dropped.
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::Costs(c.lineLevel, c.line), c.price) << "line " << c.line << " level " << c.lineLevel;
    }
    EXPECT_THROW((void)Economy::Costs(0, -1), std::invalid_argument);
}

// A multiplier of 2 adds about a fifth rather than doubling: 1,736,875 at level 12 becomes {2084,
// 1}.
TEST(EconomyTest, BirdCostFollowsTheLevelInItsBlock) {
    const struct {
        ProgressInputs progress;
        MoneyAmount reward;
    } cases[] = {
        {{.level = 1, .levelBase = 0, .moneyMult = 1}, {8, 0}},
        {{.level = 2, .levelBase = 0, .moneyMult = 1}, {23, 0}},
        {{.level = 5, .levelBase = 0, .moneyMult = 1}, {218, 0}},
        {{.level = 12, .levelBase = 0, .moneyMult = 1}, {1736, 1}},  // 1,736,875: lower digits dropped
        {{.level = 0, .levelBase = 0, .moneyMult = 1}, {100, 0}},
        {{.level = 1, .levelBase = 0, .moneyMult = 2}, {9, 0}},
        {{.level = 12, .levelBase = 0, .moneyMult = 2}, {2084, 1}},
        {{.level = 2, .levelBase = 0, .moneyMult = 1.5f}, {24, 0}},  // 24.5 rounds to even
        // 3,001,234,432 before scaling: past 32 bits.
        {{.level = 204, .levelBase = 6, .moneyMult = 1}, {3001, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::birdCost(c.progress), c.reward)
            << "level " << c.progress.level << " m " << c.progress.moneyMult;
    }
}

// Unlike the XP requirement, the bonus accepts level -1 and answers 1. With the same base it falls
// from 100,000 at level 11 to 8,550 at level 12.
TEST(EconomyTest, LevelUpBonusDoublesWithTheMoneyMultiplier) {
    const struct {
        ProgressInputs progress;
        MoneyAmount reward;
    } cases[] = {
        {{.level = 1, .levelBase = 0, .moneyMult = 1}, {800, 0}},
        {{.level = 11, .levelBase = 0, .moneyMult = 1}, {100000, 0}},
        {{.level = 12, .levelBase = 0, .moneyMult = 1}, {8550, 0}},
        {{.level = 1, .levelBase = 0, .moneyMult = 2}, {1600, 0}},
        {{.level = 12, .levelBase = 0, .moneyMult = 2}, {17100, 0}},
        {{.level = 5, .levelBase = 0, .moneyMult = 1.5f}, {21000, 0}},
        {{.level = -1, .levelBase = 0, .moneyMult = 1}, {1, 0}},
        // 2,269,007,872 and 4,538,015,744 before scaling: past 32 bits.
        {{.level = 92, .levelBase = 3, .moneyMult = 1}, {2269, 2}},
        {{.level = 92, .levelBase = 3, .moneyMult = 2}, {4538, 2}},
        {{.level = 250, .levelBase = 7, .moneyMult = 1}, {140000, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::LevelUpBonus(c.progress), c.reward)
            << "level " << c.progress.level << " m " << c.progress.moneyMult;
    }
}

TEST(EconomyTest, ProfitAndTicketPrice) {
    EXPECT_EQ(Economy::Profit(0, 0, 1), 10);
    EXPECT_EQ(Economy::Profit(28, 0, 1), 66);
    EXPECT_EQ(Economy::Profit(0, 1, 1), 120);
    EXPECT_EQ(Economy::Profit(0, 2, 1), 1040);
    EXPECT_EQ(Economy::Profit(0, 1, 2), 140);
    EXPECT_EQ(Economy::Profit(10, 3, 2), 390);
    EXPECT_THROW((void)Economy::Profit(0, -1, 1), std::invalid_argument);

    const struct {
        TicketInputs ticket;
        std::int32_t price;
    } cases[] = {
        {{.oldLevel = 0, .line = 0, .prestige = 0, .moneyMult = 1}, 20},
        {{.oldLevel = 28, .line = 1, .prestige = 2, .moneyMult = 1}, 9504},
        {{.oldLevel = 10, .line = 3, .prestige = 3, .moneyMult = 2}, 24960},
        {{.oldLevel = 28, .line = 16, .prestige = 3, .moneyMult = 1}, 1'453'326'336},
        // 2,318,401,536 and about 3.7 x 10^14 do not fit the stored 32-bit fare base.
        {{.oldLevel = 28, .line = 17, .prestige = 0, .moneyMult = 1}, INT32_MAX_VALUE},
        {{.oldLevel = 28, .line = 32, .prestige = 3, .moneyMult = 1}, INT32_MAX_VALUE},
        {{.oldLevel = 28, .line = 70, .prestige = 0, .moneyMult = 1}, INT32_MAX_VALUE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::TicketPrice(c.ticket), c.price) << "line " << c.ticket.line;
    }
}

// The multiplier goes in before the floor: doubling 755.99994 and dividing by 4 gives 377, where
// doubling the floored 188 would give 376. Having no plane earns the same 2 as having one.
TEST(EconomyTest, CalculateEarningsSecInSinglePrecision) {
    const struct {
        EarningsInputs earnings;
        std::int64_t perSecond;
    } cases[] = {
        {{.ticketPrice = 10, .planesCount = 1, .lineSpeed = 1, .vipChance = 1, .moneyMult = 1}, 2},
        // 755.99994 / 4 in single precision: floors to 188, not 189.
        {{.ticketPrice = 120, .planesCount = 3, .lineSpeed = 2, .vipChance = 5, .moneyMult = 1}, 188},
        {{.ticketPrice = 120, .planesCount = 3, .lineSpeed = 2, .vipChance = 5, .moneyMult = 2}, 377},
        {{.ticketPrice = 10, .planesCount = 0, .lineSpeed = 1, .vipChance = 1, .moneyMult = 1}, 2},
        {{.ticketPrice = 10, .planesCount = 9, .lineSpeed = 1, .vipChance = 1, .moneyMult = 1}, 17},
        {{.ticketPrice = 37, .planesCount = 2, .lineSpeed = 1.7f, .vipChance = 3.5f, .moneyMult = 1.3f}, 42},
        {{.ticketPrice = INT32_MAX_VALUE, .planesCount = 7, .lineSpeed = 115, .vipChance = 100, .moneyMult = 1},
         864'362'233'856},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::CalculateEarningsSec(c.earnings), c.perSecond) << "ticket " << c.earnings.ticketPrice;
    }
}

// Two passengers pay the ticket price and each VIP adds one more: 333 with 2 VIPs is 333 x 4, and
// a multiplier of 2 makes it 2,664. Fractions are dropped, so 7 x 2 x 1.1 = 15.4 pays 15. Floats
// just below 2^33 are 512 apart, which is why 8,589,934,588 rounds up to 2^33.
TEST(EconomyTest, PlaneFarePaysForBothPassengers) {
    const struct {
        std::int32_t ticketPrice;
        int vips;
        float moneyMult;
        std::int64_t fare;
    } cases[] = {
        {10, 0, 1, 20},   {10, 1, 1, 30}, {10, 0, 2, 40}, {333, 2, 2, 2664}, {7, 0, 1.1f, 15},
        // The fare base 8,589,934,588 is past 32 bits; single precision makes it 2^33.
        {INT32_MAX_VALUE, 2, 1, 8'589'934'592},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Economy::PlaneFare(c.ticketPrice, c.vips, c.moneyMult), c.fare)
            << c.ticketPrice << " with " << c.vips << " VIPs, m " << c.moneyMult;
    }
}

}  // namespace
}  // namespace game
