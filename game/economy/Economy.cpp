/*
 * Computes prices, rewards and earnings from levels, lines and multipliers, with no state of its
 * own. Most formulas run in float, are rounded by RoundHalfEven and turned into a 64-bit count by
 * ToCount. Prices and rewards then pass through Normalise, which packs them into a small value and
 * a spot, each spot standing for a factor of 1000. Plain integer results are capped to their range
 * instead.
 */
#include "game/economy/Economy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"

namespace game {

namespace {

constexpr std::int64_t GROUP_BASE = 1000;
// Both bounds keep a normalised value well inside 32 bits, so the cast in Normalise loses nothing.
constexpr std::int64_t PRICE_BOUND = 100'000;
constexpr std::int64_t REWARD_BOUND = 1'000'000;
constexpr std::int64_t INT64_MAX_VALUE = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();

// Experience steps of the twelve levels of a block.
constexpr std::array<int, 12> XP_STEPS{12, 25, 50, 110, 275, 600, 1100, 1300, 1700, 2700, 3900, 5500};

// Price factors of a line's levels 0..28.
constexpr std::array<int, 29> LINE_LEVEL_FACTORS{
    2,   5,    18,   30,   50,   70,   100,  145,  240,  310,  340,  400,  490,  600,  750,
    900, 1250, 1600, 2000, 2400, 3000, 3400, 3800, 4400, 5000, 5600, 6300, 7000, 7500,
};

// The bird's reward factor m x scale + offset for each level of a block.
struct BirdFactor {
    float scale;
    float offset;
};
constexpr std::array<BirdFactor, 12> BIRD_FACTORS{{
    {1, 7}, {3, 20}, {10, 35}, {14, 40}, {38, 180}, {60, 285},
    {75, 350}, {90, 600}, {120, 800}, {180, 1000}, {350, 1400}, {500, 2000},
}};

// Level-up bonus steps for each level of a block.
constexpr std::array<int, 12> LEVEL_BONUS_STEPS{15, 40, 80, 75, 400, 700, 800, 1200, 1600, 2300, 3500, 5000};

float Pow10(int exponent) {
    return static_cast<float>(std::pow(10.0, exponent));
}

float RoundHalfEven(float x) {
    // An exact half is halved, rounded and doubled, which lands on the even neighbour: 2.5 gives 2
    // x round(1.25) = 2, and 3.5 gives 2 x round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5f) {
        return 2.0f * std::round(x * 0.5f);
    }
    return std::round(x);
}

// Toward zero, kept within 0..INT64_MAX (a cast out of range would be undefined); NaN gives 0.
std::int64_t ToCount(double x) {
    if (!(x > 0.0)) {
        return 0;
    }
    // The limit is 2^63, because INT64_MAX itself has no exact double.
    if (x >= 9223372036854775808.0) {
        return INT64_MAX_VALUE;
    }
    return static_cast<std::int64_t>(x);
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        // On overflow the sign of the true product decides which end of the range is returned.
        return (a < 0) == (b < 0) ? INT64_MAX_VALUE : std::numeric_limits<std::int64_t>::min();
    }
    return product;
}

// Drops whole groups until the value is below the bound: 1,736,875 at reward bound gives (1736, 1).
MoneyAmount Normalise(std::int64_t value, int spot, std::int64_t bound) {
    while (value >= bound) {
        value /= GROUP_BASE;
        ++spot;
    }
    return {static_cast<std::int32_t>(value), spot};
}

void CheckLine(int line) {
    if (line < 0) {
        throw std::invalid_argument("line " + std::to_string(line) + " is negative");
    }
}

}  // namespace

MoneyAmount Economy::xpRequired(int level) {
    if (level < 0) {
        throw std::invalid_argument("level " + std::to_string(level) + " is negative");
    }
    const int block = level / 12;
    const int step = level % 12;
    // The power of ten cycles through 1, 10 and 100 by block, while the second term keeps growing.
    float scale = Pow10(block % 3) + static_cast<float>(block) * 2.12f;
    int levelBase = 0;
    // Each factor of 1000 taken out of scale goes into levelBase, the spot from which Normalise
    // goes on counting.
    while (scale >= 1000000.0f) {
        scale = scale / 1000.0f;
        ++levelBase;
    }
    // The tenth level of a block rounds before the last factor of ten.
    const std::int64_t value = step == 9
                                   ? ToCount(RoundHalfEven(scale * 2700.0f)) * 10
                                   : ToCount(RoundHalfEven(scale * static_cast<float>(XP_STEPS[step]) * 10.0f));
    MoneyAmount required = Normalise(value, levelBase, REWARD_BOUND);
    // One factor of ten per block, normalised each time so the value stays small. Level 24 starts
    // from 12509 and becomes 125090, then 1250900, which is packed as (1250, 1).
    for (int i = 0; i < block; ++i) {
        required = Normalise(std::int64_t{required.value} * 10, required.spot, REWARD_BOUND);
    }
    if (required.value <= 99 && required.spot >= 1) {
        return {required.value * 1000, required.spot - 1};
    }
    return required;
}

MoneyAmount Economy::CostAirport(int level) {
    const int block = level / 10;
    const float base = static_cast<float>(block) * 2.1f + Pow10(block % 3);
    // The coefficients repeat every 20 levels, so level 21 uses the first again; level 0 gives -1,
    // which is clamped to 0. Level 1 costs 1 x 9 x 2.1 = 18.9, rounded to 19.
    const auto index = std::clamp<std::int64_t>((std::int64_t{level} - 1) % 20, 0, 20);
    const float coefficient = static_cast<float>(AirportUpgradePriceCoefficients[static_cast<std::size_t>(index)]);
    return Normalise(ToCount(RoundHalfEven(base * (coefficient * 2.1f))), 0, PRICE_BOUND);
}

MoneyAmount Economy::Costs(int lineLevel, int line) {
    CheckLine(line);
    if (lineLevel < 0 || lineLevel > 28) {
        return {2, 0};
    }
    // 2^(line + 1) in float: as an integer it overflows from line 30 on.
    const float power = std::ldexp(1.0f, std::min(line, 254) + 1);
    float price = (static_cast<float>(line) * 2.1f + Pow10(line % 3)) * power;
    price = price * static_cast<float>(LINE_LEVEL_FACTORS[static_cast<std::size_t>(lineLevel)]);
    // For a very far line the float becomes infinite, and ToCount turns that into INT64_MAX.
    return Normalise(ToCount(RoundHalfEven(price)), 0, PRICE_BOUND);
}

MoneyAmount Economy::birdCost(const ProgressInputs& progress) {
    // Level 0 gives step -1, which has no factor and gets the fixed reward below. Level 12 uses
    // the last factor although its block is already 1.
    const auto step = (std::int64_t{progress.level} - 1) % 12;
    if (step < 0) {
        return {100, 0};
    }
    const float block = static_cast<float>(progress.level / 12);
    // The block enters squared. Level 13 with levelBase 0 and multiplier 1 has base 1 + 693.75,
    // and k = 8 makes the reward 5558.
    const float base = Pow10(progress.levelBase) + block * 1.85f * 15.0f * block * 25.0f;
    const BirdFactor factor = BIRD_FACTORS[static_cast<std::size_t>(step)];
    const float k = factor.scale * progress.moneyMult + factor.offset;
    return Normalise(ToCount(RoundHalfEven(k * base)), 0, REWARD_BOUND);
}

MoneyAmount Economy::LevelUpBonus(const ProgressInputs& progress) {
    const float base = Pow10(progress.levelBase);
    const int blockIndex = progress.level / 12;
    const float block = static_cast<float>(blockIndex);
    // Block 0 counts as 1 here, as a zero would wipe out the whole bonus. Level 1 with levelBase 0
    // and multiplier 1 then gives 20 x 40 = 800.
    const float blocks = static_cast<float>(std::max<std::int64_t>(10 * std::int64_t{blockIndex}, 1));
    const int step = progress.level % 12;
    engine::Log::Info("LevelUpBonus" + std::to_string(progress.level) + " " + std::to_string(step));
    std::int64_t bonus = 1;
    if (step >= 0) {
        const float steps = static_cast<float>(LEVEL_BONUS_STEPS[static_cast<std::size_t>(step)]);
        bonus = ToCount(RoundHalfEven(progress.moneyMult * ((base + block * 1.85f) * 20.0f) * blocks * steps));
    }
    engine::Log::Info(std::to_string(bonus));
    return Normalise(bonus, 0, REWARD_BOUND);
}

std::int32_t Economy::Profit(int level, int line, float moneyMult) {
    CheckLine(line);
    const float levelFactor = static_cast<float>(2 * std::int64_t{level} + 10);
    const float profit = (Pow10(line % 3) + moneyMult * 2.0f * static_cast<float>(line)) * levelFactor;
    return static_cast<std::int32_t>(std::min(ToCount(RoundHalfEven(std::fabs(profit))), INT32_MAX_VALUE));
}

std::int32_t Economy::TicketPrice(const TicketInputs& ticket) {
    const std::int64_t profit = Profit(ticket.oldLevel, ticket.line, ticket.moneyMult);
    const std::int64_t power = ticket.line < 62 ? std::int64_t{1} << (ticket.line + 1) : INT64_MAX_VALUE;
    const std::int64_t price =
        SaturatingMultiply(SaturatingMultiply(profit, power), std::int64_t{ticket.prestige} + 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, INT32_MAX_VALUE));
}

std::int64_t Economy::CalculateEarningsSec(const EarningsInputs& earnings) {
    const int planes = std::clamp(earnings.planesCount, 1, 7);
    // Each plane counts two passengers and a round lasts 8 / lineSpeed seconds. Fare 20, one
    // plane, speed 1 and a VIP chance of 1 give 40 x 1.01 / 8 = 5.05, shown as 5.
    const float perSecond = earnings.moneyMult * static_cast<float>(earnings.ticketPrice) *
                            static_cast<float>(2 * planes) * (earnings.vipChance / 100.0f + 1.0f) /
                            (8.0f / earnings.lineSpeed);
    return ToCount(std::floor(perSecond));
}

std::int64_t Economy::PlaneFare(std::int32_t ticketPrice, int vips, float moneyMult) {
    // Each VIP pays double: a ticket of 20 with one VIP among the two passengers gives 20 x 3 = 60
    // before the multiplier.
    const std::int64_t fareBase = std::int64_t{ticketPrice} * (std::int64_t{vips} + 2);
    return ToCount(moneyMult * static_cast<float>(fareBase));
}

}  // namespace game
