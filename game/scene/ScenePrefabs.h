#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// The templates the airport creates objects from, registered as resources by path.
class ScenePrefabs {
public:
    static constexpr std::string_view PASSENGER = "Prefabs/Passenger";
    static constexpr std::string_view BUS = "Prefabs/Bus";
    static constexpr std::string_view FARE_LABEL = "Prefabs/FareLabel";
    static constexpr std::string_view PASSENGER_LABEL = "Prefabs/PassengerLabel";
    static constexpr std::string_view STAR_BURST = "Prefabs/StarBurst";
    static constexpr std::string_view PLANE_SMOKE = "Prefabs/PlaneSmoke";
    static constexpr std::string_view BIRD = "Prefabs/Bird";

    // "Prefabs/Plane" + the line: a plane in the line's livery.
    static std::string PlanePath(int line);

    // Registers every template once per process, planes for lineCount lines.
    static void Register(int lineCount);
    // The template at a path; throws std::logic_error when it is not registered.
    static const engine::GameObject& Load(std::string_view path);
};

}  // namespace game
