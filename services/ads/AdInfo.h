#pragma once

#include <string>

namespace services {

enum class AdFormat { Interstitial, Rewarded, Banner };

// Which advertisement an event is about.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    // The ad network that filled the request.
    std::string networkName;
};

}  // namespace services
