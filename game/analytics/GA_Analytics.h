#pragma once

#include "game/money/MoneyAmount.h"

#include "engine/core/ComponentOf.h"

#include <string>

namespace game {

// Starts the game-analytics service when its object is created and sends the game's
// progression events (the app version, then the level written with at least four digits) and
// its resource events for coins gained.
class GA_Analytics : public engine::ComponentOf<GA_Analytics> {
public:
    static void LevelStart(int level);
    static void LevelCompleted(int level);
    // Coins gained, as a source of the currency "coins".
    static void CoinsEarned(const std::string& itemType, const std::string& itemId, MoneyAmount amount);
    // "0012" for 12, "12345" for 12345.
    static std::string LevelPart(int level);

protected:
    void Awake() override;
};

}  // namespace game
