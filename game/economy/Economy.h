#pragma once

#include <array>
#include <cstdint>

#include "game/money/MoneyAmount.h"

namespace game {

// What the level-dependent rewards read from the controller.
struct ProgressInputs {
    int level = 1;
    int levelBase = 0;
    float moneyMult = 1.0f;
};

// What a line's fare base after an upgrade is computed from.
struct TicketInputs {
    int oldLevel = 0;
    int line = 0;
    int prestige = 0;
    float moneyMult = 1.0f;
};

// What a line's earnings label is computed from.
struct EarningsInputs {
    std::int32_t ticketPrice = 0;
    int planesCount = 1;
    float lineSpeed = 1.0f;
    float vipChance = 1.0f;
    float moneyMult = 1.0f;
};

// The game's prices, rewards and rates. Single-precision steps are done in float in the order
// written, so a save gives the same prices on every device. Every result is computed in 64 bits
// before it is scaled into an amount, and none is negative: an integer result is kept in its range
// instead of wrapping.
class Economy {
public:
    static constexpr std::array<int, 21> AirportUpgradePriceCoefficients{
        9, 20, 44, 80, 150, 225, 350, 550, 850, 1500, 1725, 2000, 2200, 2500, 3000, 3100, 3500, 3700, 4000, 4500, 5000};

    // Experience needed for the next level; its spot is the new levelBase. A negative level throws
    // std::invalid_argument.
    static MoneyAmount xpRequired(int level);

    // Price of the port's next level, from the current port level.
    static MoneyAmount CostAirport(int level);

    // Price of a line's next level, from its current level; (2, 0) past level 28. A negative line
    // throws std::invalid_argument.
    static MoneyAmount Costs(int lineLevel, int line);

    // The bonus bird's reward.
    static MoneyAmount birdCost(const ProgressInputs& progress);

    // The reward for reaching the next level, from the level before it is raised.
    static MoneyAmount LevelUpBonus(const ProgressInputs& progress);

    // The per-passenger profit of a line at a level. A negative line throws std::invalid_argument.
    static std::int32_t Profit(int level, int line, float moneyMult);

    // A line's fare base after an upgrade: Profit(old level) x 2^(line + 1) x (prestige + 1), kept
    // within 0..INT32_MAX.
    static std::int32_t TicketPrice(const TicketInputs& ticket);

    // Earnings per second shown on a line.
    static std::int64_t CalculateEarningsSec(const EarningsInputs& earnings);

    // What a departing plane pays, at spot 0, for its two passengers of whom vips were VIPs.
    static std::int64_t PlaneFare(std::int32_t ticketPrice, int vips, float moneyMult);
};

}  // namespace game
