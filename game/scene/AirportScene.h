#pragma once

#include <string_view>

namespace game {

// The game's one scene: the airport with its controller on the main camera.
class AirportScene {
public:
    static constexpr std::string_view NAME = "Airport";

    // Registers the scene under NAME with the scene manager; load it with
    // engine::SceneManager::LoadScene. Later calls do nothing.
    static void Register();
    // Builds the airport into the active scene.
    static void Build();
};

}  // namespace game
