/*
 * Computes one orthographic size and position from the rink's bounds and the screen's pixel size,
 * then gives both to the main camera and the particle camera, so that their pictures line up. It
 * runs once, so a later change of screen size is not followed.
 */
#include "game/actors/Scaler.h"

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"

#include <cmath>
#include <string>

namespace game {

void Scaler::Start() {
    if (rink == nullptr) {
        engine::Log::Error("Camera fit skipped: no playfield sprite to fit");
        return;
    }
    const engine::Rect bounds = rink->Bounds();
    const float screenWidth = static_cast<float>(engine::Application::ScreenWidth());
    const float screenHeight = static_cast<float>(engine::Application::ScreenHeight());
    // The orthographic size is half the visible height. A rink 9 wide on a 1080x1920 screen gives
    // 9 * 1920 / 1080 * 0.5 = 8.
    const float size = bounds.width * screenHeight / screenWidth * 0.5f;
    // A sprite-less rink or an empty screen gives no size; the cameras keep theirs.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        engine::Log::Error("Camera fit skipped: a playfield " + std::to_string(bounds.width) + " wide on a " +
                           std::to_string(engine::Application::ScreenWidth()) + "x" +
                           std::to_string(engine::Application::ScreenHeight()) + " screen has no size");
        return;
    }
    // The centre lies one half-height below the rink's top: with the top at 5 and a size of 8, y
    // is -3.
    const engine::Vector3 position{GetTransform()->Position().x, bounds.YMax() - size, CAMERA_Z};
    for (engine::Camera* camera : {engine::Camera::Main(), partCamera}) {
        if (camera != nullptr) {
            camera->SetOrthographicSize(size);
            camera->GetTransform()->SetPosition(position);
        }
    }
}

}  // namespace game
