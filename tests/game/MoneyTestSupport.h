#pragma once

#include <initializer_list>
#include <map>
#include <ostream>
#include <random>

#include "game/money/GroupArray.h"
#include "game/money/MoneyAmount.h"

namespace game {

// Readable failure messages: an amount as (value, spot), a balance as its non-zero groups.
inline void PrintTo(const MoneyAmount& amount, std::ostream* os) {
    *os << "(" << amount.value << ", " << amount.spot << ")";
}

inline void PrintTo(const GroupArray& groups, std::ostream* os) {
    *os << "{";
    for (int i = 0; i < GroupArray::GROUP_COUNT; ++i) {
        if (groups[i] != 0) {
            *os << " [" << i << "]=" << groups[i];
        }
    }
    *os << " }";
}

}  // namespace game

namespace game::testing {

// A balance from its groups, lowest first: {567, 234, 1} is 1,234,567.
inline GroupArray GroupsFrom(std::initializer_list<std::int32_t> lowestFirst) {
    GroupArray groups;
    int index = 0;
    for (std::int32_t value : lowestFirst) {
        groups.SetGroup(index++, value);
    }
    return groups;
}

// A balance from a few groups by index, for numbers with far-apart groups.
inline GroupArray GroupsAt(const std::map<int, std::int32_t>& byIndex) {
    GroupArray groups;
    for (const auto& [index, value] : byIndex) {
        groups.SetGroup(index, value);
    }
    return groups;
}

// A balance of a random rank with random groups, many of them 999 or 0 so that carries and
// borrows run far and groups drop out.
inline GroupArray RandomBalance(std::mt19937_64& random) {
    const int rank = static_cast<int>(random() % GroupArray::GROUP_COUNT);
    GroupArray groups;
    for (int index = 0; index <= rank; ++index) {
        const auto kind = random() % 10;
        groups.SetGroup(index, kind < 3 ? 999 : kind < 4 ? 0 : static_cast<std::int32_t>(random() % 1000));
    }
    groups.SetGroup(rank, 1 + static_cast<std::int32_t>(random() % 999));
    return groups;
}

}  // namespace game::testing
