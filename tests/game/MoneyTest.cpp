/*
 * Checks the arithmetic between a balance and an amount, which is a value with a spot and is worth
 * value x 1000^spot. It covers adding with a boost, deciding whether a price exceeds a balance,
 * and multiplying an amount down to its leading group. Tables give the edge cases, and a
 * randomised test compares the affordability answer with a plain comparison of the whole numbers.
 */
#include "game/money/Money.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(MoneyTest, AddMoneyBoostsEarningsButNotPayments) {
    GroupArray money;
    Money::AddMoney(money, 10, 0, 2);
    EXPECT_EQ(money, GroupsFrom({20}));
    // The multiplier applies to gains alone: 10 came in as 20, but -5 takes 5 and not 10.
    Money::AddMoney(money, -5, 0, 2);
    EXPECT_EQ(money, GroupsFrom({15}));
    Money::AddMoney(money, 0, 0, 2);
    EXPECT_EQ(money, GroupsFrom({15}));
    // One at spot 1 is 1000, far more than the 15 held.
    EXPECT_THROW(Money::AddMoney(money, -1, 1, 1), std::invalid_argument);
    EXPECT_EQ(money, GroupsFrom({15})) << "a payment the balance cannot cover must change nothing";
}

TEST(MoneyTest, AddMoneyBoostDoesNotWrap) {
    GroupArray money;
    // 2,147,483,647 x 2 = 4,294,967,294 does not fit a signed 32-bit integer, so the product has
    // to be formed in a wider type.
    Money::AddMoney(money, std::numeric_limits<std::int32_t>::max(), 0, 2);
    EXPECT_EQ(money, GroupsFrom({294, 967, 294, 4}));
}

// cannotPay is true when the price is strictly greater than the balance; an exact match can be
// paid.
struct CompareCase {
    std::string name;
    GroupArray money;
    MoneyAmount price;
    bool cannotPay;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class IsMoreThenMoneyTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(IsMoreThenMoneyTest, TellsWhetherThePlayerCannotPay) {
    EXPECT_EQ(Money::IsMoreThenMoney(GetParam().money, GetParam().price), GetParam().cannotPay);
}

// The price {12345, 1} is 12,345,000, and the balance one short of it is 12,344,999. For {1500, 0}
// the leading 1 equals group 1, so 500 against the group below decides: 499 is too little, 500 is
// enough. {1000, 79} has its leading 1 above the top group, where no balance can reach.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsMoreThenMoneyTest,
    ::testing::Values(CompareCase{"ExactBalanceAffords", GroupsFrom({0, 345, 12}), {12345, 1}, false},
                      CompareCase{"OneShortCannotPay", GroupsFrom({999, 344, 12}), {12345, 1}, true},
                      CompareCase{"ZeroBalanceCannotPay", {}, {5, 0}, true},
                      CompareCase{"HigherGroupAffordsAnything", GroupsAt({{4, 1}}), {99999, 2}, false},
                      CompareCase{"SecondGroupDecides", GroupsFrom({499, 1}), {1500, 0}, true},
                      CompareCase{"SecondGroupEqualAffords", GroupsFrom({500, 1}), {1500, 0}, false},
                      CompareCase{"LeadGroupBelowCannotPay", GroupsFrom({998}), {999, 0}, true},
                      CompareCase{"BeyondTheTopGroupCannotPay", GroupsAt({{79, 999}}), {1000, 79}, true}),
    [](const auto& info) { return info.param.name; });

// A price or a reward (a value below 1,000,000) has no more than the two groups that are compared,
// so the answer is that of comparing the whole numbers from the top group down. The amounts sit
// around the balance's rank, and every third one matches its two leading groups give or take one,
// on balances that often have nothing below them.
TEST(MoneyTest, IsMoreThenMoneyMatchesAWholeComparisonForPricesAndRewards) {
    std::mt19937_64 random(18);
    for (int trial = 0; trial < 20'000; ++trial) {
        GroupArray money = testing::RandomBalance(random);
        const int rank = money.Rank();
        if (trial % 2 == 0) {
            // On even trials the groups under the two leading ones are cleared, so a price that
            // equals those two groups meets an exactly equal balance as well as a larger one.
            for (int i = 0; i + 1 < rank; ++i) {
                money.SetGroup(i, 0);
            }
        }
        int spot = std::clamp(rank - 1 + static_cast<int>(random() % 3), 0, GroupArray::TOP_GROUP);
        auto value = 1 + static_cast<std::int32_t>(random() % 999'999);
        // Needs a rank of at least 1 because the group below the leading one is read. Leading
        // groups of 12 and 345 give a value of 12,344, 12,345 or 12,346, just under, at and just
        // over.
        if (trial % 3 == 0 && rank >= 1) {
            spot = rank - 1;
            value = std::max(1, money[rank] * 1000 + money[rank - 1] + static_cast<std::int32_t>(random() % 3) - 1);
        }

        // One entry longer than a balance, since an amount at the top spot puts its upper digits
        // one group higher. The balance counts as zero there.
        std::array<std::int32_t, GroupArray::GROUP_COUNT + 1> amount{};
        amount[spot] = value % 1000;
        amount[spot + 1] = value / 1000;
        // Stays false when no group differs, so an exact balance can pay.
        bool more = false;
        for (int i = GroupArray::GROUP_COUNT; i >= 0; --i) {
            const std::int32_t balance = i < GroupArray::GROUP_COUNT ? money[i] : 0;
            if (amount[i] != balance) {
                more = amount[i] > balance;
                break;
            }
        }
        ASSERT_EQ(Money::IsMoreThenMoney(money, {value, spot}), more)
            << value << " at " << spot << " against " << ::testing::PrintToString(money);
    }
}

TEST(MoneyTest, IsMoreThenMoneyRejectsANegativeSpot) {
    EXPECT_THROW((void)Money::IsMoreThenMoney(GroupsFrom({5}), {1, -1}), std::out_of_range);
}

struct MultiplyCase {
    std::int32_t num;
    int spot;
    std::int32_t multiplier;
    MoneyAmount expected;
};

class GetMultipliedMoneyTest : public ::testing::TestWithParam<MultiplyCase> {};

TEST_P(GetMultipliedMoneyTest, KeepsTheLeadingGroup) {
    const MultiplyCase& c = GetParam();
    EXPECT_EQ(Money::GetMultipliedMoney(c.num, c.spot, c.multiplier), c.expected);
}

// 12,345 x 4 = 49,380 at spot 1 keeps 49 and moves to spot 2, dropping the 380. A zero product
// goes back to spot 0 whatever spot it came with. In the last case 999 x 2 = 1998 would need a
// spot above 79, so the result saturates at 999 there.
INSTANTIATE_TEST_SUITE_P(Cases, GetMultipliedMoneyTest,
                         ::testing::Values(MultiplyCase{12345, 1, 4, {49, 2}}, MultiplyCase{250, 0, 3, {750, 0}},
                                           MultiplyCase{0, 5, 7, {0, 0}}, MultiplyCase{123, 1, 10, {1, 2}},
                                           MultiplyCase{500, 1, 4, {2, 2}},
                                           // Products past 32 bits: 9,999,800,001 and about 4.6 x 10^18.
                                           MultiplyCase{99999, 0, 99999, {9, 3}},
                                           MultiplyCase{std::numeric_limits<std::int32_t>::max(), 0,
                                                        std::numeric_limits<std::int32_t>::max(), {4, 6}},
                                           MultiplyCase{999, 79, 2, {999, 79}}));

}  // namespace
}  // namespace game
