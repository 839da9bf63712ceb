#pragma once

#include <chrono>
#include <string>

namespace devworld {

// One NFT the platform knows: what it has earned and how long it keeps earning.
struct SeededNft {
    std::string nftId;
    std::string tokens = "0";          // decimal text, as getTokenBalance answers it
    std::chrono::seconds rewardingWindow{0};  // remaining when seeded; counts down on the server's clock
};

}  // namespace devworld
