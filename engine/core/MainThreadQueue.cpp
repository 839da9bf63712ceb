#include "engine/core/MainThreadQueue.h"

#include <stdexcept>
#include <utility>

namespace engine {

MainThreadQueue::MainThreadQueue(ErrorReport reportError) : _reportError(std::move(reportError)) {}

void MainThreadQueue::Post(Action action, float delay, bool useScaledTime) {
    if (!action) {
        return;
    }
    std::lock_guard lock(_mutex);
    _posted.push_back(Waiting{delay, useScaledTime, std::move(action)});
}

void MainThreadQueue::Run(Waiting& waiting) {
    // An action that failed has run: what it did before failing stays done, and running it again
    // would do that again, every frame.
    waiting.done = true;
    try {
        waiting.action();
    } catch (const std::exception& error) {
        _reportError(error);
    } catch (...) {
        _reportError(std::runtime_error("unknown error"));
    }
}

void MainThreadQueue::Drain(float deltaTime, float unscaledDeltaTime) {
    // An action only reaches the posted list, so this list holds still while it is walked.
    for (Waiting& waiting : _waiting) {
        waiting.delay -= waiting.useScaledTime ? deltaTime : unscaledDeltaTime;
        if (waiting.delay <= 0.0f) {
            Run(waiting);
        }
    }
    std::erase_if(_waiting, [](const Waiting& waiting) { return waiting.done; });

    {
        std::lock_guard lock(_mutex);
        _incoming.swap(_posted);
    }
    for (Waiting& waiting : _incoming) {
        _waiting.push_back(std::move(waiting));
    }
    _incoming.clear();
}

}  // namespace engine
