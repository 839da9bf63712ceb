#pragma once

#include <string>

namespace Tarvix {

// The level being played: one per level start, named by a fresh replay id.
class LevelData {
public:
    LevelData();

    // A random GUID, 36 lowercase characters in 8-4-4-4-12 groups.
    const std::string& ReplayId() const { return _replayId; }

private:
    std::string _replayId;
};

}  // namespace Tarvix
