#pragma once

#include <array>
#include <cstdint>

namespace game {

// A non-negative big number as base-1000 groups, lowest first: group i is worth 1000^i.
// The balance and the experience points are kept this way; every group stays in 0..999.
class GroupArray {
public:
    static constexpr int GROUP_COUNT = 80;
    static constexpr int GROUP_BASE = 1000;
    static constexpr int TOP_GROUP = GROUP_COUNT - 1;

    // Checked access: an index outside 0..79, or a stored value outside 0..999, throws
    // std::out_of_range and changes nothing. Reading is inline: the texts and the affordability test
    // read groups one after another.
    std::int32_t operator[](int index) const {
        if (index < 0 || index > TOP_GROUP) [[unlikely]] {
            ThrowIndexOutOfRange(index);
        }
        return _groups[index];
    }
    void SetGroup(int index, std::int32_t value);

    // Adds num x 1000^spot. A number that would outgrow the top group saturates every group at 999.
    // Throws std::invalid_argument for a negative num, std::out_of_range for a spot outside 0..79.
    // Inline for the counts added all the time, prices and rewards below a million.
    void Add(std::int64_t num, int spot) {
        if (num < 0 || num >= GROUP_BASE * GROUP_BASE || spot < 0 || spot >= TOP_GROUP) [[unlikely]] {
            AddAnyCount(num, spot);
            return;
        }
        // Two digits, taken apart with one division.
        const auto count = static_cast<std::int32_t>(num);
        const std::int32_t high = count / GROUP_BASE;
        std::int32_t carry = AddDigit(_groups[spot], count - high * GROUP_BASE);
        carry = AddDigit(_groups[spot + 1], high + carry);
        if (carry != 0) [[unlikely]] {
            CarryOutOf(spot + 1);
            return;
        }
        RaiseRankTo(_groups[spot + 1] != 0 ? spot + 1 : spot);
    }

    // Subtracts num x 1000^spot. A removal larger than the balance throws std::invalid_argument and
    // leaves the balance as it was; so does a negative num. A spot outside 0..79 throws
    // std::out_of_range.
    void Remove(std::int64_t num, int spot);

    // Index of the highest non-zero group, 0 for zero. Kept up to date by every change, so it
    // costs nothing to read.
    int Rank() const { return _rank; }

    bool operator==(const GroupArray&) const = default;

private:
    [[noreturn]] static void ThrowIndexOutOfRange(int index);
    [[noreturn]] static void ThrowNegativeCount(std::int64_t num);

    // Throws for a negative num or a spot outside 0..79.
    static void CheckArguments(std::int64_t num, int spot);

    // Adds a digit, with the carry from below, to a group; keeps the group in 0..999 and returns the
    // carry out of it. Settled groups and digits are at most 999 each, so a carry is never more than 1.
    static std::int32_t AddDigit(std::int32_t& group, std::int32_t digitAndCarry) {
        const std::int32_t sum = group + digitAndCarry;
        const std::int32_t carry = sum >= GROUP_BASE ? 1 : 0;
        group = sum - carry * GROUP_BASE;
        return carry;
    }

    // Add for any count, and the checks of its arguments.
    void AddAnyCount(std::int64_t num, int spot);

    // Passes a carry out of `group` on up.
    void CarryOutOf(int group);

    // The rank once an addition reached `group`, which is zero only when nothing was added.
    void RaiseRankTo(int group) {
        if (group > _rank && _groups[group] != 0) {
            _rank = group;
        }
    }

    // Every group at 999: what a number that no longer fits becomes.
    void Saturate();

    // The rank once the groups from `from` down may have lost their non-zero values.
    void LowerRankFrom(int from);

    std::array<std::int32_t, GROUP_COUNT> _groups{};
    int _rank = 0;
};

}  // namespace game
