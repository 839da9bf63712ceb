#include "game/money/GroupArray.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

namespace {

// The base-1000 digits of a non-negative number, lowest first; zero has the single digit 0.
struct Digits {
    std::array<std::int32_t, 7> digit{};
    int count = 0;
};

Digits Split(std::int64_t num) {
    Digits digits;
    do {
        digits.digit[digits.count++] = static_cast<std::int32_t>(num % GroupArray::GROUP_BASE);
        num /= GroupArray::GROUP_BASE;
    } while (num > 0);
    return digits;
}

// Adds a digit, with the carry from below, to a group; keeps the group in 0..999 and returns the
// carry out of it.
std::int32_t AddDigit(std::int32_t& group, std::int32_t digitAndCarry) {
    const std::int32_t sum = group + digitAndCarry;
    const std::int32_t carry = sum >= GroupArray::GROUP_BASE ? 1 : 0;
    group = sum - carry * GroupArray::GROUP_BASE;
    return carry;
}

}  // namespace

void GroupArray::ThrowIndexOutOfRange(int index) {
    throw std::out_of_range("money group " + std::to_string(index) + " is outside 0..79");
}

void GroupArray::ThrowNegativeCount(std::int64_t num) {
    throw std::invalid_argument("money count " + std::to_string(num) + " is negative");
}

void GroupArray::CheckArguments(std::int64_t num, int spot) {
    if (num < 0) [[unlikely]] {
        ThrowNegativeCount(num);
    }
    if (spot < 0 || spot > TOP_GROUP) [[unlikely]] {
        ThrowIndexOutOfRange(spot);
    }
}

void GroupArray::SetGroup(int index, std::int32_t value) {
    if (index < 0 || index > TOP_GROUP) {
        ThrowIndexOutOfRange(index);
    }
    if (value < 0 || value >= GROUP_BASE) {
        throw std::out_of_range("money group value " + std::to_string(value) + " is outside 0..999");
    }
    _groups[index] = value;
    if (value != 0) {
        _rank = std::max(_rank, index);
    } else if (index == _rank) {
        LowerRankFrom(index);
    }
}

void GroupArray::Add(std::int64_t num, int spot) {
    CheckArguments(num, spot);
    // Settled groups and digits are at most 999 each, so a carry is never more than 1.
    std::int32_t carry = 0;
    int group = spot;
    if (num < GROUP_BASE * GROUP_BASE && spot < TOP_GROUP) {
        // Prices and rewards: two digits, taken apart with one division.
        const auto count = static_cast<std::int32_t>(num);
        const std::int32_t high = count / GROUP_BASE;
        carry = AddDigit(_groups[spot], count - high * GROUP_BASE);
        carry = AddDigit(_groups[spot + 1], high + carry);
        group = carry != 0 || _groups[spot + 1] != 0 ? spot + 1 : spot;
    } else {
        // Larger counts are taken apart one digit at a time as they are added.
        auto rest = static_cast<std::uint64_t>(num);
        for (;;) {
            const std::uint64_t above = rest / GROUP_BASE;
            carry = AddDigit(_groups[group], static_cast<std::int32_t>(rest - above * GROUP_BASE) + carry);
            rest = above;
            if (rest == 0) {
                break;
            }
            if (++group > TOP_GROUP) {
                Saturate();
                return;
            }
        }
    }
    // The carry runs up through the groups at 999 and stops at the first one below.
    while (carry != 0) {
        if (++group > TOP_GROUP) {
            // The carry left the top group: the number no longer fits, so it stays at the largest one.
            Saturate();
            return;
        }
        carry = AddDigit(_groups[group], 1);
    }
    // `group` is the highest group the sum reached; it is zero only when nothing was added.
    if (group > _rank && _groups[group] != 0) {
        _rank = group;
    }
}

void GroupArray::Remove(std::int64_t num, int spot) {
    CheckArguments(num, spot);
    const Digits digits = Split(num);
    const int top = spot + digits.count - 1;
    const auto overdraw = [&] {
        return std::invalid_argument("removing " + std::to_string(num) + " at group " + std::to_string(spot) +
                                     " exceeds the balance");
    };
    if (top > TOP_GROUP) {
        throw overdraw();
    }
    // Worked on a copy so that a removal the balance cannot cover changes nothing.
    std::array<std::int32_t, GROUP_COUNT> groups = _groups;
    for (int j = 0; j < digits.count; ++j) {
        groups[spot + j] -= digits.digit[j];
    }
    bool borrow = false;
    for (int j = spot; j <= TOP_GROUP && (j == spot || borrow || j <= top); ++j) {
        borrow = groups[j] < 0;
        if (borrow) {
            if (j == TOP_GROUP) {
                throw overdraw();
            }
            groups[j + 1] -= 1;
            groups[j] += GROUP_BASE;
        }
    }
    _groups = groups;
    LowerRankFrom(_rank);
}

void GroupArray::Saturate() {
    _groups.fill(GROUP_BASE - 1);
    _rank = TOP_GROUP;
}

void GroupArray::LowerRankFrom(int from) {
    _rank = from;
    while (_rank > 0 && _groups[_rank] == 0) {
        --_rank;
    }
}

}  // namespace game
