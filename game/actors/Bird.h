#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Vector3.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class Controller;

// The bonus bird: flies from waypoint to waypoint at one unit a second, turning towards the
// next one, and is gone once it leaves the screen's width. A touch opens the bird window.
class Bird : public engine::ComponentOf<Bird>, public engine::IPointerDownHandler {
public:
    // Beyond this distance from the centre, either way, the bird has flown off.
    static constexpr float EXIT_X = 3.0f;

    Controller* main = nullptr;
    engine::Vector3 target = engine::Vector3::Zero();
    float targetAngle = 0.0f;
    float turnSpeed = 5.0f;
    float localZ = 0.0f;

    void OnPointerDown(const engine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
