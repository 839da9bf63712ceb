#include "game/money/MoneyText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace game {

namespace {

constexpr int BASE = GroupArray::GROUP_BASE;

// Every group value written with exactly three digits: "000", "001", ... "999".
constexpr std::array<char, 3 * BASE> THREE_DIGITS = [] {
    std::array<char, 3 * BASE> table{};
    for (int value = 0; value < BASE; ++value) {
        table[3 * value] = static_cast<char>('0' + value / 100);
        table[3 * value + 1] = static_cast<char>('0' + value / 10 % 10);
        table[3 * value + 2] = static_cast<char>('0' + value % 10);
    }
    return table;
}();

// The texts are written into a buffer on the stack and copied into the result once: the balance
// is written out every time it changes, the prices every time they are shown.
class TextBuffer {
public:
    TextBuffer() = default;
    // The end points into the buffer itself.
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    void Number(std::int64_t value) {
        _end = std::to_chars(_end, _text.data() + _text.size(), value).ptr;
    }
    // A group written with exactly three digits.
    void Group(std::int32_t value) {
        _end = std::copy_n(&THREE_DIGITS[3 * value], 3, _end);
    }
    // The two decimals shown after a leading group: the next group's first two digits, truncated.
    void TwoDecimals(std::int32_t nextGroup) {
        *_end++ = '.';
        _end = std::copy_n(&THREE_DIGITS[3 * nextGroup], 2, _end);
    }
    void Append(std::string_view text) {
        _end = std::copy(text.begin(), text.end(), _end);
    }
    std::string Text() const { return std::string(_text.data(), static_cast<std::size_t>(_end - _text.data())); }

private:
    // The longest text: a leading group and 79 groups below it. Left unset: only what is written
    // is read.
    std::array<char, 3 * GroupArray::GROUP_COUNT + 8> _text;
    char* _end = _text.data();
};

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

// Digits with "," between thousands, as the integer pattern "#,0" writes them.
std::string Grouped(std::int64_t value) {
    std::string text = std::to_string(value);
    const int firstDigit = text.front() == '-' ? 1 : 0;
    for (int i = static_cast<int>(text.size()) - 3; i > firstDigit; i -= 3) {
        text.insert(static_cast<std::size_t>(i), ",");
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
    TextBuffer full;
    full.Number(money[rank]);
    for (int i = rank - 1; i >= 0; --i) {
        full.Group(money[i]);
    }
    MoneyStrings strings{full.Text(), {}};
    if (rank >= 2) {
        TextBuffer abbreviated;
        abbreviated.Number(money[rank]);
        abbreviated.TwoDecimals(money[rank - 1]);
        abbreviated.Append(RankSuffix(rank));
        strings.shortText = abbreviated.Text();
    }
    return strings;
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
    TextBuffer text;
    text.Number(value);
    if (rest >= 10) {
        text.TwoDecimals(rest);
    }
    text.Append(RankSuffix(spot));
    return text.Text();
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
    return std::to_string(value) + GetMoneyRank(spot);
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
