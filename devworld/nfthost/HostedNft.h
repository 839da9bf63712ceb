#pragma once

#include "engine/core/Color.h"

#include <string>
#include <utility>
#include <vector>

namespace devworld {

// One NFT the host publishes: its ERC-721 metadata and the colour of its generated badge.
struct HostedNft {
    std::string tokenId;  // decimal
    std::string name;
    std::string description;
    std::vector<std::pair<std::string, std::string>> attributes;  // trait_type, value
    engine::Color badge = engine::Color::FromBytes(46, 134, 222);
};

}  // namespace devworld
