#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Vector3.h"

namespace game {

// The vibration pulse as the player sees it: a short shake of the main camera about where it
// stands, and a log line where nobody looks at a screen.
class CameraShake : public engine::ComponentOf<CameraShake> {
public:
    static constexpr float SECONDS = 0.15f;
    static constexpr float AMPLITUDE = 0.04f;
    static constexpr const char* LOG_LINE = "vibration pulse";

    // Shakes the main camera, if there is one, and writes LOG_LINE.
    static void Pulse();

protected:
    void Update() override;

private:
    void Restart();

    float _left = 0.0f;
    engine::Vector3 _rest;
};

}  // namespace game
