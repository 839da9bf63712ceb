#pragma once

#include <string>
#include <vector>

namespace Tarvix {

// The SDK's public API for reporting play. The game may call it at any time, also before the
// SDK is ready. Main thread.
class TarvixEvent {
public:
    struct CustomEventParameter {
        std::string Name;
        std::string Value;
    };

    static void OnLevelStarted(int currentLevel, int score, const std::vector<CustomEventParameter>& customParameters = {});
};

}  // namespace Tarvix
