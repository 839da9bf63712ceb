#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <functional>
#include <string>

namespace game {

// Pictures painted once per process and handed out again on every later request, so the whole
// scene shares one texture per picture. Main thread only.
class SpriteCache {
public:
    // Texels per world unit of the game's pictures, so their sizes agree across the scene.
    static constexpr float kPixelsPerUnit = 200.0f;
    static constexpr engine::Vector2 kCentre{0.5f, 0.5f};
    // For figures and things that stand on the ground.
    static constexpr engine::Vector2 kBottomCentre{0.5f, 1.0f};

    // Which of count variants of a picture an index picks, wrapping in both directions, so
    // any line or outfit number gets a picture.
    static constexpr int Variant(int index, int count) { return ((index % count) + count) % count; }

    using PaintFunction = std::function<void(engine::Texture&)>;

    // The sprite cached under key; the first request paints it on a new transparent texture of
    // width x height texels.
    static engine::Sprite Get(const std::string& key, int width, int height, engine::Vector2 pivot,
                              const PaintFunction& paint);
};

}  // namespace game
