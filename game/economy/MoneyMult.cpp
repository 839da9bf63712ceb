/*
 * Holds the remote money multiplier to 0..MAX, falling back to 1.
 */
#include "game/economy/MoneyMult.h"

#include "game/economy/RemoteFloat.h"

namespace game {

float MoneyMult::FromText(std::string_view text) { return ReadRemoteFloat({KEY, 1.0f, 0.0f, MAX}, text); }

}  // namespace game
