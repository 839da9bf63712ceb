#pragma once

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

#include <memory>

namespace devworld {

// The picture of a hosted NFT: a rounded badge in the NFT's colour with a plane on a light disc.
class NftBadge {
public:
    static constexpr int kSide = 128;

    NftBadge() = delete;

    static std::shared_ptr<engine::Texture> Paint(engine::Color colour);
};

}  // namespace devworld
