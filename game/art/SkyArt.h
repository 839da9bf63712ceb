#pragma once

#include "engine/render/Sprite.h"

namespace game {

// The top band's sky: a backdrop the scene tints with the time of day, the sun, the stars and
// the clouds. All centred.
class SkyArt {
public:
    static constexpr int kCloudShapes = 4;

    // White at the horizon fading to light grey overhead, so the tinted sky deepens upward.
    // 0.32 x 0.64 units, meant to be stretched over the band.
    static engine::Sprite Sky();
    // A warm disc in a soft glow, 0.8 units across.
    static engine::Sprite Sun();
    // A white four-pointed sparkle, 0.12 units; the scene fades it with its alpha.
    static engine::Sprite Star();
    // One of kCloudShapes soft puffs (any index picks one), about 1.1 x 0.55 units.
    static engine::Sprite Cloud(int shape);
};

}  // namespace game
