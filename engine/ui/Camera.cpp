/*
 * Converts between world units and logical screen pixels for an orthographic view. The point
 * conversions all go through Mapping, which works from the object's position and the orthographic
 * size. Nothing is cached, so a moved camera counts from the next call.
 */
#include "engine/ui/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

Vector2 ApplicationScreen() {
    return {static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())};
}

}  // namespace

Camera* Camera::Main() {
    for (GameObject* tagged : SceneManager::FindAllWithTag(MainCameraTag)) {
        if (auto* camera = tagged->GetComponent<Camera>(); camera != nullptr && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::SetOrthographicSize(float size) {
    // Refuses NaN as well, and keeps the divisor in Mapping above zero.
    if (!(size > 0.0f)) {
        throw std::invalid_argument("orthographic size must be above 0, not " + std::to_string(size));
    }
    _orthographicSize = size;
}

ScreenMapping Camera::Mapping(Vector2 screenSize) const {
    // With size 5, a 500 x 1000 screen gives 100 pixels per unit and a half width of 2.5, so a
    // camera at the origin has the screen's top left corner at (-2.5, 5). A screen of zero height
    // gets a half width of 0 instead of a division by zero.
    const float pixelsPerUnit = screenSize.y / (2.0f * _orthographicSize);
    const Vector3 centre = GetTransform()->Position();
    const float halfWidth = pixelsPerUnit > 0.0f ? screenSize.x * 0.5f / pixelsPerUnit : 0.0f;
    return {Vector2{centre.x - halfWidth, centre.y + _orthographicSize}, pixelsPerUnit};
}

Vector2 Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    return Mapping(screenSize).ToScreen(world);
}

Vector2 Camera::WorldToScreenPoint(const Vector3& world) const {
    return WorldToScreenPoint(world, ApplicationScreen());
}

Vector3 Camera::ScreenToWorldPoint(const Vector2& screen, Vector2 screenSize) const {
    return Mapping(screenSize).ToSpace(screen);
}

Vector3 Camera::ScreenToWorldPoint(const Vector2& screen) const {
    return ScreenToWorldPoint(screen, ApplicationScreen());
}

}  // namespace engine
