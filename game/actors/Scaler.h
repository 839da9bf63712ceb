#pragma once

#include "engine/core/ComponentOf.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Fits the cameras to the playfield once, at start: the rink's full width fills the screen's
// width and its top edge sits at the screen's top, whatever the screen's aspect. The cameras are
// centred on this object's x.
class Scaler : public engine::ComponentOf<Scaler> {
public:
    static constexpr float CAMERA_Z = -10.0f;

    // The sprite that spans the playfield.
    engine::SpriteRenderer* rink = nullptr;
    // The camera that draws particles, fitted like the main one; a scene that draws its
    // particles through the main camera leaves it empty.
    engine::Camera* partCamera = nullptr;

protected:
    void Start() override;
};

}  // namespace game
