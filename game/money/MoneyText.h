#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/money/GroupArray.h"
#include "game/money/MoneyAmount.h"

namespace game {

// The balance written out: in full, and abbreviated once it reaches millions (else empty).
struct MoneyStrings {
    std::string longText;
    std::string shortText;
};

// What the two money labels show; no small text means the small label is hidden.
struct MoneyLabelTexts {
    std::string large;
    std::optional<std::string> small;
};

// The text forms of money. Decimals always use "."; no form depends on the locale.
class MoneyText {
public:
    // Rich-text coin icon written before the balance on the money labels.
    static constexpr std::string_view COIN_TAG = "<sprite=\"coin\" index=0>";

    // Suffix of a group rank: 1 "K", 2 "M", 3 "B", 4 "T", 5..30 "aa".."zz", 31..56 "AA".."ZZ",
    // 57 "AAA", 58..80 "1A".."1W"; every other rank has none.
    static std::string GetMoneyRank(int rank);

    // The balance in full (1005003) and, from rank 2 on, abbreviated to two truncated decimals (1.00M).
    static MoneyStrings GetMoneyString(const GroupArray& money);

    // The money labels' texts for a balance.
    static MoneyLabelTexts MoneyLabels(const GroupArray& money);

    // An amount abbreviated to its leading group and two truncated decimals: (1234, 0) gives 1.23K,
    // (1005, 0) gives 1K.
    static std::string MoneyToString(MoneyAmount amount);

    // A plain integer abbreviated in single precision, decimals truncated: 1234 gives 1.23K.
    static std::string MoneyToString(std::int32_t moneyValue);

    // An amount's leading group with its suffix and no decimals: (1234567, 0) gives 1M.
    static std::string MoneyToStringNoDot(MoneyAmount amount);

    // A plain integer (fares, earnings per second) abbreviated to one or two decimals, rounded to
    // nearest with exact halves to even, trailing zeros dropped: 1500 gives 1.5K, 123456 gives 123.5K.
    static std::string ShrinkWorker(std::int64_t value);

    // ShrinkWorker(cost); the spot is not used.
    static std::string DisplayMoney(std::int64_t cost, float spot);
};

}  // namespace game
