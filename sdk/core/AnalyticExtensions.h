#pragma once

#include <string>

#include "sdk/core/IAnalytic.h"

namespace Tarvix {

// Helpers of the analytics sinks.
class AnalyticExtensions {
public:
    AnalyticExtensions() = delete;

    // A random (version 4) GUID as 36 lowercase characters in 8-4-4-4-12 groups.
    static std::string NewGuidText();

    // Adds what every platform event carries about the wallet, the selected NFT and play time.
    // A key the caller set already keeps the caller's value, with a warning. Main thread.
    static void AddPredefinedEvents(EventParameters& parameters);
};

}  // namespace Tarvix
