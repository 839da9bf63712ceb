#pragma once

#include "engine/render/Sprite.h"

namespace game {

// The bonus bird seen from above with its wings spread, beak towards +y, 96 x 80, centred.
class BirdArt {
public:
    static engine::Sprite Bird();
};

}  // namespace game
