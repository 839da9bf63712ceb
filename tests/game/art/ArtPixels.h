#pragma once

#include "engine/core/Color.h"
#include "engine/render/Rgba8.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace arttest {

// A texel of the sprite, counted from the top-left corner of its source rectangle.
inline engine::Rgba8 TexelAt(const engine::Sprite& sprite, int x, int y) {
    return sprite.texture->GetPixel(static_cast<int>(sprite.source.x) + x,
                                    static_cast<int>(sprite.source.y) + y);
}

inline int SpriteWidth(const engine::Sprite& sprite) {
    return static_cast<int>(sprite.source.width);
}
inline int SpriteHeight(const engine::Sprite& sprite) {
    return static_cast<int>(sprite.source.height);
}

struct Coverage {
    int opaque = 0;            // alpha 250 and up
    int partial = 0;           // visible but not opaque
    engine::Color meanOpaque;  // average colour of the opaque texels
};

inline Coverage Measure(const engine::Sprite& sprite) {
    Coverage coverage;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < SpriteHeight(sprite); ++y) {
        for (int x = 0; x < SpriteWidth(sprite); ++x) {
            const engine::Rgba8 texel = TexelAt(sprite, x, y);
            if (texel.a >= 250) {
                ++coverage.opaque;
                r += texel.r;
                g += texel.g;
                b += texel.b;
            } else if (texel.a > 0) {
                ++coverage.partial;
            }
        }
    }
    if (coverage.opaque > 0) {
        const double scale = 255.0 * coverage.opaque;
        coverage.meanOpaque = {static_cast<float>(r / scale), static_cast<float>(g / scale),
                               static_cast<float>(b / scale)};
    }
    return coverage;
}

inline float ColourDistance(const engine::Color& a, const engine::Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// Spread between the strongest and weakest channel: 0 for greys.
inline float Saturation(const engine::Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

}  // namespace arttest
