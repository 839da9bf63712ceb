#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "engine/platform/Background.h"

namespace platformtest {

// A manual clock that records every wait and tells the loops' waits (polls and retry delays,
// all shorter than a request timeout) from the handlers' timeout timers. A sleeper counts as
// woken the moment Advance reaches its deadline, so a test never advances past a loop that has
// not yet seen the last step.
class TestClock final : public engine::Clock {
public:
    TimePoint Now() const override;
    bool SleepFor(Duration duration, engine::CancellationToken token) override;

    void Advance(Duration duration);
    std::size_t LoopSleepers() const;
    // Waits in real time until some thread sleeps for exactly `duration`.
    bool WaitForSleeperOf(Duration duration, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Every wait asked for that lasts at least `minimum` and less than a request timeout.
    std::vector<Duration> LoopWaitsOfAtLeast(Duration minimum) const;

private:
    struct Sleeper {
        TimePoint deadline;
        Duration duration;
    };

    mutable std::mutex _mutex;
    mutable std::condition_variable_any _changed;
    TimePoint _now{};
    std::uint64_t _nextId = 0;
    std::map<std::uint64_t, Sleeper> _sleepers;
    std::vector<Duration> _waits;
};

// The clock the platform client runs on in these tests; it outlives every test's client.
TestClock& Clock();

}  // namespace platformtest
