#pragma once

#include "engine/core/ComponentOf.h"

#include <array>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// A hint overlay that goes away for good once the player opens any of the game's windows.
class DestroyOverTime : public engine::ComponentOf<DestroyOverTime> {
public:
    static constexpr std::array<std::string_view, 6> WINDOW_NAMES{
        "NEWPLANE", "SettingsPanel", "BirdPanel", "UpgradeAirportPanel", "LevelUpPanel", "UpgradePanel"};

protected:
    void Start() override;
    void Update() override;

private:
    std::array<engine::GameObject*, WINDOW_NAMES.size()> _panels{};
};

}  // namespace game
