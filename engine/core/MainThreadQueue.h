#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Runs work on the main thread: any thread posts an action, optionally after a delay in seconds
// of scaled or real time, and the main thread's per-frame drain runs it.
//
// A drain counts the frame's time off every waiting action and runs the due ones in the order
// they were posted; then the actions posted since the previous drain are moved in. So an action
// never runs inside the call that posted it, and a delay counts from the drain that moves it in.
// An action that throws is reported once and dropped, as one that completed, while the others go
// on. An idle drain allocates nothing and takes the lock once; no action runs under the lock.
class MainThreadQueue {
public:
    using Action = std::function<void()>;
    using ErrorReport = std::function<void(const std::exception&)>;

    explicit MainThreadQueue(ErrorReport reportError);
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. An empty action is ignored.
    void Post(Action action, float delay = 0.0f, bool useScaledTime = false);

    // Main thread, once per frame, with the frame's scaled and real time in seconds.
    void Drain(float deltaTime, float unscaledDeltaTime);

private:
    struct Waiting {
        float delay;
        bool useScaledTime;
        Action action;
        bool done = false;
    };

    void Run(Waiting& waiting);

    ErrorReport _reportError;
    std::mutex _mutex;
    std::vector<Waiting> _posted;  // guarded by _mutex
    std::vector<Waiting> _waiting;
    // Reused for moving the posted actions out under the lock.
    std::vector<Waiting> _incoming;
};

}  // namespace engine
