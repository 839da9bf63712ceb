/*
 * Checks the texts made from balances, amounts and plain integers. A balance gives its full digits
 * plus a short form from rank 2 on, and the labels put a coin sprite before those two. Amounts are
 * cut to their leading group with truncated decimals, while ShrinkWorker rounds and uses suffixes
 * of its own. The randomised tests rebuild the digits with printf but take the suffix from
 * GetMoneyRank, so they rely on the two suffix tests for that part.
 */
#include "game/money/MoneyText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "tests/game/MoneyTestSupport.h"

namespace game {
namespace {

using testing::GroupsAt;
using testing::GroupsFrom;

TEST(MoneyTextTest, GetMoneyRankFollowsTheSuffixSeries) {
    // Doubled small letters cover ranks 5 to 30 and doubled capitals 31 to 56. After AAA the
    // series goes on with 1A at 58 and ends with 1W at 80. Ranks outside 0 to 80 give an empty
    // text, as does rank 0.
    const std::pair<int, std::string> cases[] = {
        {0, ""},   {1, "K"},   {2, "M"},    {3, "B"},   {4, "T"},   {5, "aa"}, {6, "bb"}, {30, "zz"},
        {31, "AA"}, {56, "ZZ"}, {57, "AAA"}, {58, "1A"}, {80, "1W"}, {81, ""},  {-1, ""}};
    for (const auto& [rank, suffix] : cases) {
        EXPECT_EQ(MoneyText::GetMoneyRank(rank), suffix) << "rank " << rank;
    }
}

TEST(MoneyTextTest, EveryRankHasItsOwnSuffix) {
    std::set<std::string> suffixes;
    for (int rank = 1; rank <= 80; ++rank) {
        // The second member of what insert returns is false when the suffix was already in the
        // set.
        EXPECT_TRUE(suffixes.insert(MoneyText::GetMoneyRank(rank)).second) << "rank " << rank;
    }
}

TEST(MoneyTextTest, GetMoneyStringWritesTheBalanceInFullAndShort) {
    // The short text stays empty below a million, so 12345 has none. Its decimals are the first
    // two of the three digits in the group below: 5 counts as 005 and gives 1.00M, 50 counts as
    // 050 and gives 3.05M.
    const struct {
        GroupArray money;
        std::string longText;
        std::string shortText;
    } cases[] = {
        {{}, "0", ""},
        {GroupsFrom({999}), "999", ""},
        {GroupsFrom({5, 12}), "12005", ""},
        {GroupsFrom({345, 12}), "12345", ""},
        {GroupsFrom({567, 234, 1}), "1234567", "1.23M"},
        {GroupsFrom({3, 5, 1}), "1005003", "1.00M"},
        {GroupsFrom({0, 50, 3}), "3050000", "3.05M"},
        {GroupsAt({{4, 7}, {5, 7}}), "7007000000000000", "7.00aa"},
    };
    for (const auto& c : cases) {
        const MoneyStrings strings = MoneyText::GetMoneyString(c.money);
        EXPECT_EQ(strings.longText, c.longText);
        EXPECT_EQ(strings.shortText, c.shortText) << c.longText;
    }
}

// Digits put together with printf: the leading group as it is and every group below it with three
// digits; from rank 2 on the leading group, a dot, the first two digits of the group below and the
// suffix. Balances of every rank, with groups that need every number of leading zeros.
TEST(MoneyTextTest, GetMoneyStringMatchesPrintfOnEveryRank) {
    std::mt19937_64 random(18);
    for (int trial = 0; trial < 5'000; ++trial) {
        const GroupArray money = testing::RandomBalance(random);
        const int rank = money.Rank();
        char group[16];
        std::snprintf(group, sizeof group, "%d", money[rank]);
        std::string longText = group;
        for (int i = rank - 1; i >= 0; --i) {
            std::snprintf(group, sizeof group, "%03d", money[i]);
            longText += group;
        }
        std::string shortText;
        if (rank >= 2) {
            // Dividing by 10 drops the third digit and %02d restores a leading zero: 50 becomes 5
            // and is written as 05.
            std::snprintf(group, sizeof group, "%d.%02d", money[rank], money[rank - 1] / 10);
            shortText = group + MoneyText::GetMoneyRank(rank);
        }
        const MoneyStrings strings = MoneyText::GetMoneyString(money);
        ASSERT_EQ(strings.longText, longText);
        ASSERT_EQ(strings.shortText, shortText) << longText;
    }
}

// An amount's leading group written with printf, with two truncated decimals unless the group below
// is under 10, and without; for values of every size, negative ones and spots past the last suffix.
TEST(MoneyTextTest, AmountTextsMatchPrintf) {
    std::mt19937_64 random(18);
    for (int trial = 0; trial < 20'000; ++trial) {
        // Shifting the 32 bits right by at least one leaves 31 at most, so the value fits without
        // going negative and can be negated without overflow.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()) >> (1 + random() % 31));
        const MoneyAmount amount{trial % 7 == 0 ? -value : value, static_cast<std::int32_t>(random() % 86)};
        std::int32_t lead = amount.value;
        std::int32_t rest = 0;
        int spot = amount.spot;
        // Keeps just the group directly below the leading one. For 1,234,567 at spot 1 the first
        // pass leaves 1234 and 567 at spot 2, the second 1 and 234 at spot 3, which reads 1.23B. A
        // negative value never enters the loop, so it is written whole with the suffix of its own
        // spot.
        while (lead >= 1000) {
            rest = lead % 1000;
            lead /= 1000;
            ++spot;
        }
        char text[32];
        // Under 10 the two decimals would be 00, so they are left out: 1005 is 1K, while 1010 is
        // 1.01K.
        if (rest >= 10) {
            std::snprintf(text, sizeof text, "%d.%02d", lead, rest / 10);
        } else {
            std::snprintf(text, sizeof text, "%d", lead);
        }
        ASSERT_EQ(MoneyText::MoneyToString(amount), text + MoneyText::GetMoneyRank(spot))
            << amount.value << " at " << amount.spot;
        std::snprintf(text, sizeof text, "%d", lead);
        ASSERT_EQ(MoneyText::MoneyToStringNoDot(amount), text + MoneyText::GetMoneyRank(spot))
            << amount.value << " at " << amount.spot;
    }
}

TEST(MoneyTextTest, MoneyLabelsShowTheSmallLabelOnlyWithAShortText) {
    const MoneyLabelTexts small = MoneyText::MoneyLabels(GroupsFrom({345, 12}));
    EXPECT_EQ(small.large, "<sprite=\"coin\" index=0>12345");
    EXPECT_FALSE(small.small.has_value());

    const MoneyLabelTexts large = MoneyText::MoneyLabels(GroupsFrom({567, 234, 1}));
    EXPECT_EQ(large.large, "<sprite=\"coin\" index=0>1234567");
    // An empty optional equals no string, so this also checks that the small label is there.
    EXPECT_EQ(large.small, "<sprite=\"coin\" index=0>1.23M");
}

TEST(MoneyTextTest, MoneyToStringOfAnAmountTruncatesToTwoDecimals) {
    // An amount below 1000 has no group under it to show, so 476 at spot 2 is 476M without
    // decimals. 99,999 at spot 3 stays 99.99T because the rest is cut off and not rounded up.
    const std::pair<MoneyAmount, std::string> cases[] = {
        {{999, 0}, "999"},    {{1005, 0}, "1K"},         {{1010, 0}, "1.01K"},  {{1050, 0}, "1.05K"},
        {{1234, 0}, "1.23K"}, {{5, 2}, "5M"},            {{0, 0}, "0"},         {{1234567, 1}, "1.23B"},
        {{99999, 3}, "99.99T"}, {{476, 2}, "476M"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(MoneyText::MoneyToString(amount), text) << amount.value << " at " << amount.spot;
    }
}

TEST(MoneyTextTest, MoneyToStringOfAnIntegerWorksInSinglePrecision) {
    // 123456789 is 123456792 in single precision and truncates to 123.45, not 123.46.
    const std::pair<std::int32_t, std::string> cases[] = {
        {1234, "1.23K"},      {1500, "1.5K"},      {999, "999"},   {0, "0"},
        {1'000'000, "1M"},    {999'999, "999.99K"}, {1005, "1K"},  {1010, "1.01K"},
        {123'456'789, "123.45M"}, {std::numeric_limits<std::int32_t>::max(), "2.14B"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(MoneyText::MoneyToString(value), text) << value;
    }
}

TEST(MoneyTextTest, MoneyToStringNoDotKeepsTheLeadingGroup) {
    // The lower groups are dropped without rounding, and the suffix moves up with each group: 5000
    // at spot 1 is 5 at spot 2, so 5M.
    const std::pair<MoneyAmount, std::string> cases[] = {
        {{1234567, 0}, "1M"}, {{999, 3}, "999B"}, {{5000, 1}, "5M"}, {{12, 0}, "12"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(MoneyText::MoneyToStringNoDot(amount), text) << amount.value << " at " << amount.spot;
    }
}

TEST(MoneyTextTest, ShrinkWorkerAbbreviatesPlainIntegers) {
    // The number of decimals depends on the size: 99,950 keeps two, 123,456 keeps one. The unit is
    // settled before the rounding, so 999,960 is 999.96 thousand and rounds to 1000K instead of
    // moving on to 1M. A negative number is not shortened but written in full with thousands
    // separators.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1125, "1.12K"},  // an exact half rounds to even
        {1135, "1.14K"},  // 1.135 is a little above the half in binary
        {99'950, "99.95K"},
        {123'456, "123.5K"},
        {999'960, "1000K"},
        {1'000'000, "1M"},
        {123'456'789, "123.5M"},
        {1'234'567'890, "1.23B"},
        {12'345'678'901, "12.3B"},
        {1'500'000'000'000, "1.5T"},
        {12'345'000'000'000, "12.3T"},
        {1'234'000'000'000'000, "1.23Qa"},
        {10'000'000'000'000'000, "10Qa"},
        {999'999'999'999'999'999, "1Qi"},  // reaches 10^18 once in double precision
        {std::numeric_limits<std::int64_t>::max(), "9.22Qi"},
        {-1'234'567, "-1,234,567"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(MoneyText::ShrinkWorker(value), text) << value;
    }
    // The second argument does not scale the number shown: 1500 times 3 would read 4.5K.
    EXPECT_EQ(MoneyText::DisplayMoney(1500, 3.0f), "1.5K");
}

}  // namespace
}  // namespace game
