#include "game/economy/MoneyMult.h"

#include "game/economy/RemoteFloat.h"

namespace game {

float MoneyMult::FromText(std::string_view text) {
    const std::optional<float> value = ParseRemoteFloat(text);
    return value && *value >= 0.0f ? *value : 1.0f;
}

}  // namespace game
