#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

#include <memory>
#include <utility>

namespace engine {

// A picture cut from a texture: the source rectangle in texels, the pivot as a fraction of
// that rectangle (0,0 is its top-left corner, 0.5,0.5 its centre) and how many texels make one
// world unit, which the scene uses to size sprites in world space.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect source;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The whole texture, pivot at the centre.
    static Sprite FromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100.0f) {
        const Rect whole{0.0f, 0.0f, static_cast<float>(texture ? texture->Width() : 0),
                          static_cast<float>(texture ? texture->Height() : 0)};
        return Sprite{std::move(texture), whole, Vector2{0.5f, 0.5f}, pixelsPerUnit};
    }

    // The size of the sprite in world units.
    Vector2 WorldSize() const {
        return Vector2{source.width / pixelsPerUnit, source.height / pixelsPerUnit};
    }
};

}  // namespace engine
