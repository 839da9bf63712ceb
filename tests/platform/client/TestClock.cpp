/*
 * Keeps a time that moves only through Advance. SleepFor registers the calling thread with its
 * deadline and blocks it until the time gets there or its token is cancelled. One mutex guards the
 * time, the sleepers and the list of waits, and one condition variable serves both the sleepers
 * and the tests waiting for a sleeper to appear.
 */
#include "tests/platform/client/TestClock.h"

#include <algorithm>

#include "platform/handlers/RequestHandler.h"

namespace platformtest {
namespace {

bool IsLoopWait(engine::Clock::Duration duration) {
    return duration < Drelt::Platform::RequestHandlers::RequestHandler::DefaultTimeout;
}

// Shared by the tests' clients, each of which ends with its test.
TestClock globalClock;

}  // namespace

TestClock& Clock() { return globalClock; }

TestClock::TimePoint TestClock::Now() const {
    std::lock_guard lock(_mutex);
    return _now;
}

bool TestClock::SleepFor(Duration duration, engine::CancellationToken token) {
    std::unique_lock lock(_mutex);
    _waits.push_back(duration);
    const TimePoint deadline = _now + duration;
    const std::uint64_t id = _nextId++;
    _sleepers.emplace(id, Sleeper{deadline, duration});
    // Wakes WaitForSleeperOf, which may be waiting for this sleeper.
    _changed.notify_all();
    // False means the token was cancelled before the deadline.
    const bool reached = _changed.wait(lock, token, [&] { return _now >= deadline; });
    // Does nothing if Advance has already removed the entry.
    _sleepers.erase(id);
    _changed.notify_all();
    return reached;
}

void TestClock::Advance(Duration duration) {
    {
        std::lock_guard lock(_mutex);
        _now += duration;
        // Removed here and not when the thread wakes; otherwise LoopSleepers would still count a
        // loop that is about to run.
        std::erase_if(_sleepers, [&](const auto& entry) { return entry.second.deadline <= _now; });
    }
    _changed.notify_all();
}

std::size_t TestClock::LoopSleepers() const {
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_sleepers.begin(), _sleepers.end(),
                                                  [](const auto& entry) { return IsLoopWait(entry.second.duration); }));
}

bool TestClock::WaitForSleeperOf(Duration duration, std::chrono::milliseconds limit) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, limit, [&] {
        return std::any_of(_sleepers.begin(), _sleepers.end(),
                           [&](const auto& entry) { return entry.second.duration == duration; });
    });
}

std::vector<TestClock::Duration> TestClock::LoopWaitsOfAtLeast(Duration minimum) const {
    std::lock_guard lock(_mutex);
    std::vector<Duration> waits;
    std::copy_if(_waits.begin(), _waits.end(), std::back_inserter(waits),
                 [&](Duration wait) { return wait >= minimum && IsLoopWait(wait); });
    return waits;
}

}  // namespace platformtest
