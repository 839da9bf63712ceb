#include "engine/platform/Background.h"

namespace engine {

// Never destroyed: timers and socket threads that are still ending while the process exits wait
// on this clock after other statics are gone.
Clock& Clock::System() {
    static SystemClock* const clock = new SystemClock;
    return *clock;
}

Clock::TimePoint SystemClock::Now() const { return std::chrono::steady_clock::now(); }

bool SystemClock::SleepFor(Duration duration, CancellationToken token) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing else notifies `wake`: only the time limit or the token ends this wait.
    wake.wait_for(lock, token, duration, [] { return false; });
    return !token.stop_requested();
}

Clock::TimePoint ManualClock::Now() const {
    std::lock_guard lock(_mutex);
    return _now;
}

bool ManualClock::SleepFor(Duration duration, CancellationToken token) {
    std::unique_lock lock(_mutex);
    const TimePoint deadline = _now + duration;
    ++_sleepers;
    _changed.notify_all();
    const bool reached = _changed.wait(lock, token, [&] { return _now >= deadline; });
    --_sleepers;
    _changed.notify_all();
    // The wait also reports the deadline as reached when the clock passed it after the cancellation
    // but before this thread woke; a cancelled sleep must still count as cancelled.
    return reached && !token.stop_requested();
}

void ManualClock::Advance(Duration duration) {
    {
        std::lock_guard lock(_mutex);
        _now += duration;
    }
    _changed.notify_all();
}

std::size_t ManualClock::Sleepers() const {
    std::lock_guard lock(_mutex);
    return _sleepers;
}

bool ManualClock::WaitForSleepers(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, limit, [&] { return _sleepers >= count; });
}

Timer::Timer(Clock& clock, Clock::Duration delay, std::function<void()> callback)
    : _thread([this, &clock, delay, callback = std::move(callback)](std::stop_token token) {
          if (clock.SleepFor(delay, token)) {
              _fired = true;
              callback();
          }
      }) {}

Timer::~Timer() { Cancel(); }

void Timer::Cancel() { _thread.request_stop(); }

}  // namespace engine
