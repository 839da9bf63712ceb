#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/ui/ScreenMapping.h"

#include <string_view>

namespace engine {

// An orthographic view of the world, centred on its object's position and looking down the z
// axis. The orthographic size is half the visible height in world units; the visible width
// follows from the screen's aspect. Screen points are logical pixels, origin top left, y down.
// The conversions without a screen size use the screen facts of Application.
class Camera : public ComponentOf<Camera> {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    // The camera of the first object tagged "MainCamera" that is active, or null.
    static Camera* Main();

    float OrthographicSize() const { return _orthographicSize; }
    // Sizes at or below zero are refused with std::invalid_argument.
    void SetOrthographicSize(float size);
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }

    ScreenMapping Mapping(Vector2 screenSize) const;
    Vector2 WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;
    Vector2 WorldToScreenPoint(const Vector3& world) const;
    // The world point under a screen point, on the plane z = 0.
    Vector3 ScreenToWorldPoint(const Vector2& screen, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(const Vector2& screen) const;

private:
    float _orthographicSize = 5.0f;
    Color _backgroundColor = Color::FromBytes(49, 77, 121);
};

}  // namespace engine
