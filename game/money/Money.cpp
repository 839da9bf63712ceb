/*
 * Applies signed counts to a balance and scales prices. AddMoney sends a positive count, boosted,
 * to GroupArray::Add and the magnitude of a negative one to Remove, unboosted; zero changes
 * nothing. GetMultipliedMoney touches no balance and returns a new amount.
 */
#include "game/money/Money.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace game {

namespace {

void CheckSpot(int spot) {
    if (spot < 0 || spot > GroupArray::TOP_GROUP) {
        throw std::out_of_range("money spot " + std::to_string(spot) + " is outside 0..79");
    }
}

}  // namespace

void Money::ThrowNegativeSpot(int spot) {
    throw std::out_of_range("money spot " + std::to_string(spot) + " is negative");
}

void Money::AddMoney(GroupArray& money, std::int64_t count, int spot, int moneyBoost) {
    if (count >= 1) {
        std::int64_t boosted = 0;
        // A product beyond 64 bits is held at the largest value instead of wrapping to a wrong or
        // negative count.
        if (__builtin_mul_overflow(count, static_cast<std::int64_t>(moneyBoost), &boosted)) {
            boosted = std::numeric_limits<std::int64_t>::max();
        }
        money.Add(boosted, spot);
    } else if (count < 0) {
        // The lowest 64-bit value has no positive counterpart, so negating it below would
        // overflow.
        if (count == std::numeric_limits<std::int64_t>::min()) {
            throw std::invalid_argument("money count " + std::to_string(count) + " is out of range");
        }
        money.Remove(-count, spot);
    }
}

MoneyAmount Money::GetMultipliedMoney(std::int32_t num, int spot, std::int32_t multiplier) {
    CheckSpot(spot);
    // In 64 bits: the 32-bit product wraps for large prices.
    std::int64_t product = static_cast<std::int64_t>(num) * multiplier;
    if (product == 0) {
        return {};
    }
    // Each division drops the lowest group: (50000, 2) x 30 is 1500000, then 1500, then 1 at spot
    // 4.
    int rank = spot;
    while (product >= GroupArray::GROUP_BASE && rank < GroupArray::TOP_GROUP) {
        product /= GroupArray::GROUP_BASE;
        ++rank;
    }
    // Only reached at the top group, where no higher spot is left.
    if (product >= GroupArray::GROUP_BASE) {
        product = GroupArray::GROUP_BASE - 1;
    }
    // A negative product skips the loop, so it is bounded here to survive the cast.
    product = std::max<std::int64_t>(product, std::numeric_limits<std::int32_t>::min());
    return {static_cast<std::int32_t>(product), rank};
}

}  // namespace game
