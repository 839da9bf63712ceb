#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "sdk/core/NftAttributes.h"

namespace Tarvix {

// One NFT as the SDK knows it: read from its metadata, then completed with its picture, owner,
// balance and rewarding window. Shared by pointer between the wallet data, the NFT list and the
// gallery, so a later write is seen by every holder.
struct NftData {
    std::string NftId;
    std::string Name;
    std::string Description;
    std::string Image;
    std::string OwnerAddress;
    std::shared_ptr<engine::Texture> NftTexture;
    std::vector<NftAttributes> Attributes;
    bool Rewardable = false;
    // Whole minutes left in the rewarding window.
    std::int32_t RemainingRewardWindow = 0;
    // Tokens earned, decimal text with "." as separator.
    std::string NftBalance = "0";
};

}  // namespace Tarvix
