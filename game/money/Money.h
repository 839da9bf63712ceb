#pragma once

#include <cstdint>

#include "game/money/GroupArray.h"
#include "game/money/MoneyAmount.h"

namespace game {

// The arithmetic between the balance and amounts: paying and earning, affordability and scaling.
class Money {
public:
    // The balance change of the controller's AddMoney: a count of at least 1 is earned, multiplied
    // by the money boost; a lower count is paid (its magnitude removed). The caller adds the
    // unboosted count to the experience points and repaints the money labels.
    static void AddMoney(GroupArray& money, std::int64_t count, int spot, int moneyBoost);

    // True when the amount is more than the balance, that is, when the player cannot pay it. Compares
    // the amount's two leading groups, which is exact for every price (values below 100,000).
    // A negative spot throws std::out_of_range.
    static bool IsMoreThenMoney(const GroupArray& money, MoneyAmount amount);

    // num x multiplier at spot, cut to its leading group: (123, 1) x 10 gives (1, 2).
    // A spot outside 0..79 throws std::out_of_range.
    static MoneyAmount GetMultipliedMoney(std::int32_t num, int spot, std::int32_t multiplier);

private:
    [[noreturn]] static void ThrowNegativeSpot(int spot);
};

// Inline: every price on screen is tested against the balance whenever either changes.
inline bool Money::IsMoreThenMoney(const GroupArray& money, MoneyAmount amount) {
    if (amount.spot < 0) [[unlikely]] {
        ThrowNegativeSpot(amount.spot);
    }
    if (amount.spot > GroupArray::TOP_GROUP) {
        return true;
    }
    // The amount's rank: one above its spot for every group its value reaches past the first.
    const std::int32_t value = amount.value;
    const int rank =
        amount.spot + (value >= 1'000 ? 1 : 0) + (value >= 1'000'000 ? 1 : 0) + (value >= 1'000'000'000 ? 1 : 0);
    if (rank > GroupArray::TOP_GROUP) {
        return true;
    }
    // The balance's rank settles every case but the one where both lead the same group.
    if (money.Rank() != rank) {
        return money.Rank() < rank;
    }
    const std::int32_t group = money[rank];
    if (group == 0) {
        return true;
    }
    // The amount's leading group and the one below it, 0 when it has a single group.
    std::int32_t lead = value;
    std::int32_t second = 0;
    while (lead >= GroupArray::GROUP_BASE) {
        second = lead % GroupArray::GROUP_BASE;
        lead /= GroupArray::GROUP_BASE;
    }
    const std::int32_t below = rank >= 1 ? money[rank - 1] : 0;
    return lead > group || (lead == group && second > below);
}

}  // namespace game
