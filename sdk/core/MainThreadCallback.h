#pragma once

#include <functional>

namespace Tarvix {

// One action waiting in the main-thread dispatcher for its delay to run out.
class MainThreadCallback {
public:
    MainThreadCallback(float delay, bool useScaledTime, std::function<void()> action)
        : _delay(delay), _useScaledTime(useScaledTime), _action(std::move(action)) {}

    // Counts this frame's time (scaled or real, as chosen) off the delay; once it is used up,
    // runs the action and returns true. An error of the action leaves this call, and the
    // callback stays due.
    bool Process();

private:
    float _delay;
    bool _useScaledTime;
    std::function<void()> _action;
};

}  // namespace Tarvix
