#pragma once

#include <optional>
#include <string>

namespace Tarvix {

// The SDK's configuration common to every platform ("BaseConfig/BaseConfig").
struct TKBaseConfig {
    // The developer's key on the platform: a secret the SDK sends nowhere and never logs.
    std::string DeveloperApiKey;
    // The app's build number as dotted text, such as 1.2.3; absent when the record has none.
    std::optional<std::string> BuildNumber;
    // First state of the SDK's log switch.
    bool VerboseLogs = false;
};

}  // namespace Tarvix
