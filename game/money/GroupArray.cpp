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

void GroupArray::AddAnyCount(std::int64_t num, int spot) {
    CheckArguments(num, spot);
    // Taken apart one digit at a time as it is added.
    auto rest = static_cast<std::uint64_t>(num);
    int group = spot;
    std::int32_t carry = 0;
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
    if (carry != 0) {
        CarryOutOf(group);
        return;
    }
    RaiseRankTo(group);
}

void GroupArray::CarryOutOf(int group) {
    // The carry runs up through the groups at 999 and stops at the first one below.
    std::int32_t carry = 1;
    while (carry != 0) {
        if (++group > TOP_GROUP) {
            // The carry left the top group: the number no longer fits, so it stays at the largest one.
            Saturate();
            return;
        }
        carry = AddDigit(_groups[group], 1);
    }
    RaiseRankTo(group);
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
