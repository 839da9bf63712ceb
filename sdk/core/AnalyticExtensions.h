#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/core/IAnalytic.h"

namespace Tarvix {

// Helpers of the analytics sinks.
class AnalyticExtensions {
public:
    // The texts every platform event carries about the wallet, the selected NFT and the level.
    // They change only with the wallet, the selection and the level, so the events made between
    // two changes share one copy.
    struct PredefinedTexts {
        std::string ownerAddress;
        std::string scholarAddress;
        std::string selectedNftId;
        std::string levelReplayId;
        std::string nftTokenAddress;
    };

    // What every platform event carries, as it stands when the event is made.
    struct PredefinedValues {
        std::shared_ptr<const PredefinedTexts> texts;
        bool nftRewardable = false;
        std::int64_t totalPlaytime = 0;
        std::int64_t levelPlaytime = 0;
    };

    AnalyticExtensions() = delete;

    // A random (version 4) GUID as 36 lowercase characters in 8-4-4-4-12 groups.
    static std::string NewGuidText();

    // Reads the predefined values; the texts are copied only when one of them changed. Main thread.
    static PredefinedValues ReadPredefinedValues();
    // Adds the predefined parameters with those values and the NFT token contract's address. A key
    // the caller set already keeps the caller's value, with a warning. Any thread.
    static void AddPredefinedEvents(EventParameters& parameters, const PredefinedValues& values);
};

}  // namespace Tarvix
