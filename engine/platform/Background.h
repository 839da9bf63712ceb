#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace engine {

// Cancellation of background work is the standard stop source and token.
using CancellationSource = std::stop_source;
using CancellationToken = std::stop_token;

// Thrown by work that stops early because its cancellation token was cancelled.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
};

// A monotonic time source with cancellable sleeping. Background loops take a Clock so tests can
// drive their waits with ManualClock instead of waiting in real time.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    // Blocks until `duration` has passed on this clock or `token` is cancelled.
    // Returns true when the full time passed, false when cancelled.
    virtual bool SleepFor(Duration duration, CancellationToken token) = 0;

    // The process-wide real clock.
    static Clock& System();
};

class SystemClock final : public Clock {
public:
    TimePoint Now() const override;
    bool SleepFor(Duration duration, CancellationToken token) override;
};

// A clock that only moves when told to. Sleepers wake when Advance reaches their deadline.
class ManualClock final : public Clock {
public:
    TimePoint Now() const override;
    bool SleepFor(Duration duration, CancellationToken token) override;

    void Advance(Duration duration);
    // Number of threads currently sleeping on this clock.
    std::size_t Sleepers() const;
    // Waits in real time (up to `limit`) until at least `count` threads sleep on this clock.
    bool WaitForSleepers(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable_any _changed;
    TimePoint _now{};
    std::size_t _sleepers = 0;
};

// Runs a callback once, on its own thread, after a delay unless cancelled first.
// Destroying the timer cancels it and waits for a running callback to return.
class Timer {
public:
    Timer(Clock& clock, Clock::Duration delay, std::function<void()> callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Cancel();
    bool Fired() const { return _fired.load(); }

private:
    std::atomic<bool> _fired{false};
    std::jthread _thread;
};

}  // namespace engine
