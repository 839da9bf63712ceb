#pragma once

#include <string>

namespace Tarvix {

// One attribute of an NFT's metadata.
struct NftAttributes {
    std::string Trait_Type;
    std::string Value;
};

}  // namespace Tarvix
