#pragma once

#include <cstdint>

namespace game {

// An amount of money: value x 1000^spot. The value may exceed 999; its digits above the lowest
// three belong to the groups above spot.
struct MoneyAmount {
    std::int32_t value = 0;
    std::int32_t spot = 0;

    bool operator==(const MoneyAmount&) const = default;
};

}  // namespace game
