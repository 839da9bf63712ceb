#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

#include <optional>

namespace engine {

// How a texture is laid onto its destination rectangle. Textures are sampled bilinearly, so a
// source rectangle inside a sheet takes in a little of its neighbours along its border: leave
// a gap of a texel or two between the pictures of a sheet.
struct TextureDrawOptions {
    // Part of the texture to draw, in texels; the whole texture when empty. For a sprite it is
    // taken inside the sprite's own rectangle.
    std::optional<Rect> source;
    // Clockwise on screen (y down), about the pivot.
    float rotationDegrees = 0.0f;
    // Fraction of the destination rectangle the rotation turns about; the centre by default.
    Vector2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    // Multiplies every texel, alpha included.
    Color tint = Color::White();
};

}  // namespace engine
