#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace services {

// Builds the pieces the mediation stand-in draws: overlays in screen pixels, and rectangles,
// panels and labels placed by anchors.
class AdLayout {
public:
    // A canvas in logical pixels, above the game's canvases by `sortingOrder`.
    static engine::Canvas* Overlay(engine::Transform* parent, const std::string& name, int sortingOrder);
    // A rectangle anchored inside the parent; `offsetMin` and `offsetMax` move its corners from
    // the anchors (a full-size child has anchors (0,0) and (1,1) and no offsets).
    static engine::GameObject* Child(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                                     engine::Vector2 anchorMax, engine::Vector2 offsetMin = {},
                                     engine::Vector2 offsetMax = {});
    static engine::Image* Panel(engine::GameObject* object, engine::Color color);
    static engine::Text* Label(engine::GameObject* object, std::string text, float fontSize, engine::Color color);
};

}  // namespace services
