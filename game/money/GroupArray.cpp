#include "game/money/GroupArray.h"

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

void CheckIndex(int index) {
    if (index < 0 || index > GroupArray::TOP_GROUP) {
        throw std::out_of_range("money group " + std::to_string(index) + " is outside 0..79");
    }
}

void CheckArguments(std::int64_t num, int spot) {
    if (num < 0) {
        throw std::invalid_argument("money count " + std::to_string(num) + " is negative");
    }
    CheckIndex(spot);
}

}  // namespace

std::int32_t GroupArray::operator[](int index) const {
    CheckIndex(index);
    return _groups[index];
}

void GroupArray::SetGroup(int index, std::int32_t value) {
    CheckIndex(index);
    if (value < 0 || value >= GROUP_BASE) {
        throw std::out_of_range("money group value " + std::to_string(value) + " is outside 0..999");
    }
    _groups[index] = value;
}

void GroupArray::Add(std::int64_t num, int spot) {
    CheckArguments(num, spot);
    const Digits digits = Split(num);
    const int top = spot + digits.count - 1;
    if (top > TOP_GROUP) {
        _groups.fill(GROUP_BASE - 1);
        return;
    }
    std::int64_t carry = 0;
    for (int j = spot; j <= TOP_GROUP; ++j) {
        const std::int64_t sum = _groups[j] + carry + (j <= top ? digits.digit[j - spot] : 0);
        _groups[j] = static_cast<std::int32_t>(sum % GROUP_BASE);
        carry = sum / GROUP_BASE;
        if (j >= top && carry == 0) {
            return;
        }
    }
    // The carry left the top group: the number no longer fits, so it stays at the largest one.
    _groups.fill(GROUP_BASE - 1);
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
}

int GroupArray::Rank() const {
    for (int i = TOP_GROUP; i > 0; --i) {
        if (_groups[i] != 0) {
            return i;
        }
    }
    return 0;
}

}  // namespace game
