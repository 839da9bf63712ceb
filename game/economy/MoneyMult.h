#pragma once

#include <string_view>

namespace game {

// The remote money multiplier applied to fares, earnings, profit and bonuses. The controller reads
// the remote text afresh on every use and turns it into the multiplier here.
class MoneyMult {
public:
    static constexpr std::string_view KEY = "MONEY_MULT";
    static constexpr std::string_view DEFAULT_TEXT = "1";
    // A larger multiplier makes every fare and bonus so large that the game is over at once.
    static constexpr float MAX = 100.0f;

    // The multiplier a remote text stands for. A text that is not a number, or is negative (which
    // would turn rewards into charges), counts as 1, the key's default; a number above MAX counts
    // as MAX. Either is logged once.
    static float FromText(std::string_view text);
};

}  // namespace game
