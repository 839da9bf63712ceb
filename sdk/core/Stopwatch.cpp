/*
 * Sums finished runs in _elapsed and adds the current run, marked by a set _startedAt, when read.
 */
#include "sdk/core/Stopwatch.h"

#include <chrono>

namespace Tarvix {

void Stopwatch::Start() {
    if (!_startedAt) {
        _startedAt = _clock->Now();
    }
}

void Stopwatch::Stop() {
    if (_startedAt) {
        _elapsed += _clock->Now() - *_startedAt;
        _startedAt.reset();
    }
}

void Stopwatch::Restart() {
    _elapsed = {};
    _startedAt = _clock->Now();
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    const auto running = _startedAt ? _clock->Now() - *_startedAt : engine::Clock::Duration{};
    // Rounding follows the sum, so two runs of 1.6 ms read 3, not 2.
    return std::chrono::duration_cast<std::chrono::milliseconds>(_elapsed + running).count();
}

}  // namespace Tarvix
