#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/platform/Background.h"

namespace analyticstest {

// A clock that runs `Speed` times faster than real time, so the platform client's 30-second
// timeouts and its retry delays pass in a fraction of a second while loopback calls keep their
// real speed.
class FastClock final : public engine::Clock {
public:
    static constexpr int Speed = 50;

    TimePoint Now() const override { return _start + (std::chrono::steady_clock::now() - _start) * Speed; }

    bool SleepFor(Duration duration, engine::CancellationToken token) override {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, token, duration / Speed, [] { return false; });
        return !token.stop_requested();
    }

private:
    const TimePoint _start = std::chrono::steady_clock::now();
};

}  // namespace analyticstest
