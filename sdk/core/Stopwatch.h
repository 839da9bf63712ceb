#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/Background.h"

namespace Tarvix {

// Elapsed time on a steady clock that can be started (resuming from its value), stopped
// (keeping its value) and restarted (from 0).
class Stopwatch {
public:
    explicit Stopwatch(engine::Clock& clock) : _clock(&clock) {}

    void Start();
    void Stop();
    void Restart();

    bool IsRunning() const { return _startedAt.has_value(); }
    std::int64_t ElapsedMilliseconds() const;

private:
    engine::Clock* _clock;
    engine::Clock::Duration _elapsed{};
    std::optional<engine::Clock::TimePoint> _startedAt;
};

}  // namespace Tarvix
