#include "game/money/MoneyText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace game {

namespace {

constexpr int BASE = GroupArray::GROUP_BASE;

// Every group value written with exactly three digits, "000" to "999", each in four characters so
// that a group is copied as one word. The fourth is left zero, so two entries combine into one word
// without masking.
constexpr int DIGITS_STRIDE = 4;
constexpr std::array<char, DIGITS_STRIDE * BASE> THREE_DIGITS = [] {
    std::array<char, DIGITS_STRIDE * BASE> table{};
    for (int value = 0; value < BASE; ++value) {
        char* const digits = &table[DIGITS_STRIDE * value];
        digits[0] = static_cast<char>('0' + value / 100);
        digits[1] = static_cast<char>('0' + value / 10 % 10);
        digits[2] = static_cast<char>('0' + value % 10);
    }
    return table;
}();

// The texts are put together from whole table words rather than digit by digit: the balance is
// written out every time it changes, the prices every time they are shown. Each writer writes at
// `out` and returns the end of what it wrote; a writer that copies a whole word says how much room
// it needs.

// A group's value (0..999) without leading zeros. The table entry's word is copied from where its
// digits start, so four characters of room are needed.
char* WriteLeadingGroup(char* out, std::int32_t group) {
    const int digits = 1 + (group >= 10 ? 1 : 0) + (group >= 100 ? 1 : 0);
    std::copy_n(&THREE_DIGITS[DIGITS_STRIDE * group + 3 - digits], DIGITS_STRIDE, out);
    return out + digits;
}

// Any value without leading zeros: what an amount's value leaves after its groups above are
// taken off.
char* WriteNumber(char* out, std::int32_t value) {
    if (value >= 0 && value < BASE) [[likely]] {
        return WriteLeadingGroup(out, value);
    }
    return std::to_chars(out, out + std::numeric_limits<std::int32_t>::digits10 + 2, value).ptr;
}

// A group written with exactly three digits. The whole table entry is copied, so one character of
// room is needed after them.
char* WriteGroup(char* out, std::int32_t group) {
    std::copy_n(&THREE_DIGITS[DIGITS_STRIDE * group], DIGITS_STRIDE, out);
    return out + 3;
}

// Two groups, six digits, put together in a word and written at once; two characters of room are
// needed after them.
char* WriteTwoGroups(char* out, std::int32_t high, std::int32_t low) {
    static_assert(std::endian::native == std::endian::little, "the digits are put together lowest address first");
    std::uint32_t highDigits = 0;
    std::uint32_t lowDigits = 0;
    std::memcpy(&highDigits, &THREE_DIGITS[DIGITS_STRIDE * high], sizeof highDigits);
    std::memcpy(&lowDigits, &THREE_DIGITS[DIGITS_STRIDE * low], sizeof lowDigits);
    const std::uint64_t digits = highDigits | std::uint64_t{lowDigits} << 24;
    std::memcpy(out, &digits, sizeof digits);
    return out + 6;
}

// The two decimals shown after a leading group: the next group's first two digits, truncated.
char* WriteTwoDecimals(char* out, std::int32_t nextGroup) {
    *out = '.';
    return std::copy_n(&THREE_DIGITS[DIGITS_STRIDE * nextGroup], 2, out + 1);
}

// The suffix of every rank 1..80, at most three letters.
struct Suffix {
    std::array<char, 3> letters{};
    std::size_t length = 0;
};

constexpr std::array<Suffix, 81> SUFFIXES = [] {
    std::array<Suffix, 81> table{};
    for (int rank = 1; rank <= 4; ++rank) {
        table[rank] = {{"KMBT"[rank - 1]}, 1};
    }
    for (int rank = 5; rank <= 30; ++rank) {
        const char letter = static_cast<char>('a' + rank - 5);
        table[rank] = {{letter, letter}, 2};
    }
    for (int rank = 31; rank <= 56; ++rank) {
        const char letter = static_cast<char>('A' + rank - 31);
        table[rank] = {{letter, letter}, 2};
    }
    table[57] = {{'A', 'A', 'A'}, 3};
    for (int rank = 58; rank <= 80; ++rank) {
        table[rank] = {{'1', static_cast<char>('A' + rank - 58)}, 2};
    }
    return table;
}();

std::string_view RankSuffix(int rank) {
    if (rank < 1 || rank > 80) {
        return {};
    }
    return {SUFFIXES[rank].letters.data(), SUFFIXES[rank].length};
}

// A rank's suffix. All three letters are copied, whatever its length, so the buffer needs three
// characters of room.
char* WriteSuffix(char* out, int rank) {
    if (rank < 1 || rank > 80) {
        return out;
    }
    std::copy_n(SUFFIXES[rank].letters.data(), 3, out);
    return out + SUFFIXES[rank].length;
}

// The abbreviated texts: at most a 32-bit value, a dot, two decimals and a suffix copied whole.
// That fits a string's own storage (15 characters), so `write` writes them straight into it and
// they are never allocated.
template <typename Write>
std::string ShortText(Write&& write) {
    constexpr std::size_t CAPACITY = 15;
    std::string text(CAPACITY, '\0');
    const char* const end = write(text.data());
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

// Digits with "," between thousands, as the integer pattern "#,0" writes them.
std::string Grouped(std::int64_t value) {
    std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2> digits;
    const char* const digitsEnd = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const char* digit = digits.data();
    std::string text;
    if (*digit == '-') {
        text += *digit++;
    }
    for (; digit != digitsEnd; ++digit) {
        text += *digit;
        const auto digitsLeft = digitsEnd - digit - 1;
        if (digitsLeft > 0 && digitsLeft % 3 == 0) {
            text += ',';
        }
    }
    return text;
}

std::string WithDecimals(double value, int decimals, std::string_view suffix) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text.append(suffix);
}

struct Abbreviation {
    std::int64_t atLeast;
    double divisor;
    int decimals;
    std::string_view suffix;
};

constexpr std::array<Abbreviation, 10> ABBREVIATIONS{{
    {10'000'000'000'000'000, 1e15, 1, "Qa"},
    {1'000'000'000'000'000, 1e15, 2, "Qa"},
    {10'000'000'000'000, 1e12, 1, "T"},
    {1'000'000'000'000, 1e12, 2, "T"},
    {10'000'000'000, 1e9, 1, "B"},
    {1'000'000'000, 1e9, 2, "B"},
    {100'000'000, 1e6, 1, "M"},
    {1'000'000, 1e6, 2, "M"},
    {100'000, 1e3, 1, "K"},
    {1'000, 1e3, 2, "K"},
}};

}  // namespace

std::string MoneyText::GetMoneyRank(int rank) { return std::string(RankSuffix(rank)); }

MoneyStrings MoneyText::GetMoneyString(const GroupArray& money) {
    const int rank = money.Rank();
    const std::int32_t lead = money[rank];
    // Written on the stack and copied once: a string made to size would be cleared first. Room for
    // a leading group, 79 groups below it and the word the last ones are copied with.
    std::array<char, 3 * GroupArray::GROUP_COUNT + 2> digits;
    char* end = WriteLeadingGroup(digits.data(), lead);
    int below = rank - 1;
    for (; below >= 1; below -= 2) {
        end = WriteTwoGroups(end, money[below], money[below - 1]);
    }
    if (below == 0) {
        end = WriteGroup(end, money[0]);
    }
    // Both texts are made in place.
    return {std::string(digits.data(), end), rank < 2 ? std::string() : ShortText([&](char* out) {
        return WriteSuffix(WriteTwoDecimals(WriteLeadingGroup(out, lead), money[rank - 1]), rank);
    })};
}

MoneyLabelTexts MoneyText::MoneyLabels(const GroupArray& money) {
    const MoneyStrings strings = GetMoneyString(money);
    MoneyLabelTexts labels{std::string(COIN_TAG) + strings.longText, std::nullopt};
    if (!strings.shortText.empty()) {
        labels.small = std::string(COIN_TAG) + strings.shortText;
    }
    return labels;
}

std::string MoneyText::MoneyToString(MoneyAmount amount) {
    std::int32_t value = amount.value;
    int spot = amount.spot;
    std::int32_t rest = 0;
    while (value >= BASE) {
        rest = value % BASE;
        value /= BASE;
        ++spot;
    }
    return ShortText([&](char* out) {
        out = WriteNumber(out, value);
        if (rest >= 10) {
            out = WriteTwoDecimals(out, rest);
        }
        return WriteSuffix(out, spot);
    });
}

std::string MoneyText::MoneyToString(std::int32_t moneyValue) {
    float value = static_cast<float>(moneyValue);
    int rank = 0;
    while (value >= 1000.0f) {
        value /= 1000.0f;
        ++rank;
    }
    value = std::trunc(value * 100.0f) / 100.0f;
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr).append(RankSuffix(rank));
}

std::string MoneyText::MoneyToStringNoDot(MoneyAmount amount) {
    std::int32_t value = amount.value;
    int spot = amount.spot;
    while (value >= BASE) {
        value /= BASE;
        ++spot;
    }
    return ShortText([&](char* out) { return WriteSuffix(WriteNumber(out, value), spot); });
}

std::string MoneyText::ShrinkWorker(std::int64_t value) {
    // Quintillions are tested in double precision, so values that round to 10^18 already count.
    // A 64-bit value stays below 10^19, so they always get two decimals.
    const double asDouble = static_cast<double>(value);
    if (asDouble >= 1e18) {
        return WithDecimals(asDouble / 1e18, 2, "Qi");
    }
    for (const Abbreviation& row : ABBREVIATIONS) {
        if (value >= row.atLeast) {
            return WithDecimals(asDouble / row.divisor, row.decimals, row.suffix);
        }
    }
    return Grouped(value);
}

std::string MoneyText::DisplayMoney(std::int64_t cost, float) {
    return ShrinkWorker(cost);
}

}  // namespace game
