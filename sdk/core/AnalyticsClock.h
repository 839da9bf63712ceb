#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/platform/Background.h"

namespace Tarvix {

// The clocks the analytics read: the platform's server time for the times events carry, and a
// steady clock for the play-time stopwatches. By default these are the platform client's
// ServerTime and the system's steady clock; an embedder or a test substitutes both before the
// first event is reported. Main thread.
class AnalyticsClock {
public:
    using ServerTimeSource = std::function<std::chrono::system_clock::time_point()>;

    AnalyticsClock() = delete;

    // The server time in Unix milliseconds.
    static std::int64_t ServerTimeMilliseconds();
    static engine::Clock& Steady();

    static void Set(ServerTimeSource serverTime, engine::Clock& steady);
};

}  // namespace Tarvix
