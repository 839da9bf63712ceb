#pragma once

#include <cstdint>
#include <string>

#include "sdk/core/IAnalytic.h"

namespace Tarvix {

// Helpers of the analytics sinks.
class AnalyticExtensions {
public:
    // What every platform event carries about the wallet, the selected NFT and play time, as it
    // stands when the event is made.
    struct PredefinedValues {
        std::string ownerAddress;
        std::string scholarAddress;
        std::string selectedNftId;
        bool nftRewardable = false;
        std::int64_t totalPlaytime = 0;
        std::int64_t levelPlaytime = 0;
        std::string levelReplayId;
        std::string nftTokenAddress;
    };

    AnalyticExtensions() = delete;

    // A random (version 4) GUID as 36 lowercase characters in 8-4-4-4-12 groups.
    static std::string NewGuidText();

    // Reads the predefined values. Main thread.
    static PredefinedValues ReadPredefinedValues();
    // Adds the predefined parameters with those values and the NFT token contract's address. A key
    // the caller set already keeps the caller's value, with a warning. Any thread.
    static void AddPredefinedEvents(EventParameters& parameters, const PredefinedValues& values);
};

}  // namespace Tarvix
