#pragma once

#include "engine/render/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named sets of sprites that labels show inline with <sprite="name" index=N>. Main thread only.
class SpriteAssets {
public:
    // Replaces a set registered under the same name.
    static void Register(std::string name, std::vector<Sprite> sprites);
    // Null for an unknown name or an index outside the set.
    static const Sprite* Find(std::string_view name, int index);
};

}  // namespace engine
