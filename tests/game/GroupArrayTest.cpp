/*
 * Exercises a balance held as groups of three digits, lowest group first, through adding,
 * removing, setting single groups and reading the rank. Two tables of cases feed parameterised
 * tests that copy a starting balance, change it at one spot and compare the whole result. A
 * randomised test then checks adding against an independent long addition. The other tests cover
 * the rank, saturation at the top and the arguments that throw. A spot is the index of the group
 * where the count's lowest three digits land, so 12,345 at spot 1 is worth 12,345,000.
 */
#include "game/money/GroupArray.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/game/MoneyTestSupport.h"

namespace game {
namespace {

using testing::GroupsAt;
using testing::GroupsFrom;

// Shared by the adding and the removing suite. GoogleTest builds the test's name from the name
// field, so within a suite it must be unique and hold just letters, digits or underscores.
struct ChangeCase {
    std::string name;
    GroupArray start;
    std::int64_t num;
    int spot;
    GroupArray expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupArrayAddTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(GroupArrayAddTest, AddsWithCarry) {
    GroupArray money = GetParam().start;
    money.Add(GetParam().num, GetParam().spot);
    EXPECT_EQ(money, GetParam().expected);
}

// In CarriesIntoNextGroup 1 + 999 makes 1000, which leaves 0 and carries 1 into group 1. The
// largest 64-bit count, 9,223,372,036,854,775,807, splits into seven groups that fill indices 2 to
// 8 from spot 2, with zeros below.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupArrayAddTest,
    ::testing::Values(
        ChangeCase{"SplitsIntoGroups", {}, 1'234'567, 0, GroupsFrom({567, 234, 1})},
        ChangeCase{"CarriesIntoNextGroup", GroupsFrom({1}), 999, 0, GroupsFrom({0, 1})},
        ChangeCase{"AddsAtItsSpot", GroupsFrom({7}), 12'345, 1, GroupsFrom({7, 345, 12})},
        ChangeCase{"ZeroChangesNothing", GroupsFrom({1, 2, 3}), 0, 3, GroupsFrom({1, 2, 3})},
        // A carry runs on past the count's own groups instead of stopping at 999 and losing the rest.
        ChangeCase{"CarryRunsPastTheWindow", GroupsFrom({999, 999, 999, 999, 999}), 1, 0,
                   GroupsFrom({0, 0, 0, 0, 0, 1})},
        ChangeCase{"CarryReachesAHigherGroup", GroupsFrom({999, 999, 999, 999, 999, 3}), 1, 0,
                   GroupsFrom({0, 0, 0, 0, 0, 4})},
        ChangeCase{"CountsBeyond32Bits", {}, 5'000'000'000, 0, GroupsFrom({0, 0, 0, 5})},
        ChangeCase{"Largest64BitCount", {}, std::numeric_limits<std::int64_t>::max(), 2,
                   GroupsFrom({0, 0, 807, 775, 854, 36, 372, 223, 9})},
        ChangeCase{"TopGroupAdds", {}, 999, 79, GroupsAt({{79, 999}})}),
    [](const auto& info) { return info.param.name; });

class GroupArrayRemoveTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(GroupArrayRemoveTest, RemovesWithBorrow) {
    GroupArray money = GetParam().start;
    money.Remove(GetParam().num, GetParam().spot);
    EXPECT_EQ(money, GetParam().expected);
}

// BorrowsFromNextGroup is 2,500 - 600 = 1,900. In BorrowsAboveTheCount group 1 holds 0 and must
// give 3, so it takes 1000 from group 2: 997 stays and 7 drops to 6. The trailing zeros in the
// last two expected balances mark the group that the borrow emptied.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupArrayRemoveTest,
    ::testing::Values(
        ChangeCase{"ExactBalanceLeavesZero", GroupsFrom({0, 345, 12}), 12'345, 1, {}},
        ChangeCase{"BorrowsFromNextGroup", GroupsFrom({500, 2}), 600, 0, GroupsFrom({900, 1})},
        ChangeCase{"BorrowsAboveTheCount", GroupsFrom({5, 0, 7}), 3, 1, GroupsFrom({5, 997, 6})},
        ChangeCase{"BorrowRunsThroughZeroGroups", GroupsAt({{5, 1}}), 1, 0,
                   GroupsFrom({999, 999, 999, 999, 999, 0})},
        ChangeCase{"BorrowRunsPastGroupTen", GroupsAt({{12, 1}}), 1, 0,
                   GroupsFrom({999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 0})}),
    [](const auto& info) { return info.param.name; });

// Long addition written out plainly: the count's digits added at the spot and every carry passed
// on to the top group; a number that outgrows it saturates. The expected balance is set group by
// group, so its rank is found afresh and compared too. Counts of every size land on balances full
// of 999s and zeros, at every spot.
TEST(GroupArrayTest, AddMatchesLongAddition) {
    // The fixed seed repeats the same trials on each run, so a failure can be reproduced.
    std::mt19937_64 random(18);
    for (int trial = 0; trial < 20'000; ++trial) {
        const GroupArray start = testing::RandomBalance(random);
        const int spot = static_cast<int>(random() % GroupArray::GROUP_COUNT);
        // The shift of 1 to 63 bits clears the sign bit, so the count is never negative, and
        // spreads its size from one bit up to 63.
        const auto num = static_cast<std::int64_t>(random() >> (1 + random() % 63));

        std::array<std::int64_t, GroupArray::GROUP_COUNT> sum{};
        auto rest = static_cast<std::uint64_t>(num);
        std::int64_t carry = 0;
        for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
            sum[i] = start[i];
            if (i >= spot) {
                sum[i] += static_cast<std::int64_t>(rest % 1000) + carry;
                rest /= 1000;
                // A group reaches at most 999 + 999 + 1 = 1999, so the carry is 0 or 1.
                carry = sum[i] / 1000;
                sum[i] %= 1000;
            }
        }
        // Two ways to outgrow the array: digits left over that would belong above the top group,
        // as with 1000 at spot 79, or a carry out of the top group itself.
        const bool outgrows = rest != 0 || carry != 0;
        GroupArray expected;
        for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
            expected.SetGroup(i, outgrows ? 999 : static_cast<std::int32_t>(sum[i]));
        }

        GroupArray money = start;
        money.Add(num, spot);
        ASSERT_EQ(money, expected) << num << " at " << spot << " to " << ::testing::PrintToString(start);
    }
}

// The rank is kept as the groups change rather than searched for, so each change must keep it.
TEST(GroupArrayTest, RankFollowsEveryChange) {
    GroupArray money = GroupsFrom({1, 0, 5});
    EXPECT_EQ(money.Rank(), 2);
    // Group 1 is already zero, so emptying group 2 has to take the rank down two steps to group 0.
    money.SetGroup(2, 0);
    EXPECT_EQ(money.Rank(), 0);
    money.SetGroup(1, 0);
    EXPECT_EQ(money.Rank(), 0);
    money.Add(999, 0);
    EXPECT_EQ(money.Rank(), 1);
    money.Remove(1000, 0);
    EXPECT_EQ(money.Rank(), 0);
    // Adding nothing at a high spot must not lift the rank to that spot.
    money.Add(0, 40);
    EXPECT_EQ(money.Rank(), 0);
    // 1000 at spot 78 is a zero for group 78 and a one for group 79, so the rank comes from the
    // carried-up digits and not from the spot.
    money.Add(1000, 78);
    money.Add(1000, 78);
    EXPECT_EQ(money.Rank(), 79);
}

// The 1 that lands in group 79 turns 999 into 1000, which has no group to carry into. The groups
// below, zero until then, become 999 too, because the result is the largest number the array can
// hold.
TEST(GroupArrayTest, CarryOutOfTheTopGroupSaturates) {
    GroupArray money = GroupsAt({{79, 999}});
    money.Add(1000, 78);
    for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
        EXPECT_EQ(money[i], 999) << "group " << i;
    }
}

// The balance is 3,000,005. The first removal is one too many, the second asks 4 of a leading 3,
// and the third has its only non-zero digit above the top group. The final comparison shows that a
// refused removal leaves no half-done borrow behind.
TEST(GroupArrayTest, RemovalBeyondTheBalanceThrowsAndKeepsIt) {
    const GroupArray start = GroupsFrom({5, 0, 3});
    GroupArray money = start;
    EXPECT_THROW(money.Remove(3'000'006, 0), std::invalid_argument);
    EXPECT_THROW(money.Remove(4, 2), std::invalid_argument);
    EXPECT_THROW(money.Remove(1'000'000, 78), std::invalid_argument);
    EXPECT_EQ(money, start);
}

// A negative count is an invalid argument, while a spot or index outside 0 to 79 and a group value
// outside 0 to 999 are out of range. The balance must come through the refused calls unchanged.
TEST(GroupArrayTest, RejectsArgumentsOutsideTheModel) {
    GroupArray money = GroupsFrom({5});
    EXPECT_THROW(money.Add(-1, 0), std::invalid_argument);
    EXPECT_THROW(money.Remove(-1, 0), std::invalid_argument);
    EXPECT_THROW(money.Add(1, 80), std::out_of_range);
    EXPECT_THROW(money.Remove(1, -1), std::out_of_range);
    EXPECT_THROW(money.SetGroup(80, 1), std::out_of_range);
    EXPECT_THROW(money.SetGroup(0, 1000), std::out_of_range);
    EXPECT_THROW(money.SetGroup(0, -1), std::out_of_range);
    EXPECT_THROW((void)money[-1], std::out_of_range);
    EXPECT_EQ(money, GroupsFrom({5}));
}

}  // namespace
}  // namespace game
