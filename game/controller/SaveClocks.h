#pragma once

#include "engine/platform/Background.h"

#include <chrono>
#include <functional>

namespace game {

// The clocks the saves go by: the wall clock whose stamp every save carries, from which the time
// away is measured, and a steady clock for the autosave's period, which runs in real time
// whatever the game's time scale. By default the system's; a test substitutes both before the
// scene starts. Main thread.
class SaveClocks {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    SaveClocks() = delete;

    static std::chrono::system_clock::time_point WallNow();
    static engine::Clock& Steady();

    static void Set(WallClock wall, engine::Clock& steady);
};

}  // namespace game
