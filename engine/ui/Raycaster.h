#pragma once

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

// Finds what the pointer is over. Canvases are tried first, top-most first (highest sorting
// order, then later graphics within one): the hit is the last-drawn raycast-target graphic whose
// rectangle holds the point, inside every mask above it and under no canvas group that lets
// raycasts through. Without one, world hit areas are tried (see HitArea).
class Raycaster {
public:
    // Also sizes every canvas to the screen.
    static GameObject* Hit(Vector2 screenPoint, Vector2 screenSize);
    static GameObject* HitCanvases(Vector2 screenPoint, Vector2 screenSize);
    static GameObject* HitWorld(Vector2 screenPoint, Vector2 screenSize);
};

}  // namespace engine
