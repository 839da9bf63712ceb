#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "services/firebase/FirebaseMainThread.h"
#include "services/firebase/FirebaseWorker.h"

namespace services {

// The outcome of an asynchronous Firebase call, with continuations. A continuation added with
// ContinueWith runs on the thread that completes the task (a Firebase worker thread), or, when the
// task is already complete, on the current Firebase worker, so it never runs on the caller's (main)
// thread; one added with
// ContinueWithOnMainThread runs from the Firebase main-thread pump (see FirebaseMainThread).
// Continuations run in the order they were added, outside the task's lock.
template <typename T = void>
class FirebaseTask {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    using Continuation = std::function<void(const FirebaseTask&)>;

    FirebaseTask() : _state(std::make_shared<State>()) {}

    bool IsCompleted() const { return Locked([](const State& state) { return state.completed; }); }
    // Completed with an error.
    bool IsFaulted() const { return Locked([](const State& state) { return state.completed && !state.error.empty(); }); }
    std::string Error() const { return Locked([](const State& state) { return state.error; }); }
    // Throws std::logic_error before the task has completed successfully.
    Stored Result() const
        requires(!std::is_void_v<T>)
    {
        return Locked([](const State& state) {
            if (!state.completed || !state.error.empty()) {
                throw std::logic_error("The Firebase task has no result");
            }
            return state.result;
        });
    }

    void ContinueWith(Continuation continuation) const {
        {
            std::lock_guard lock(_state->mutex);
            if (!_state->completed) {
                _state->continuations.push_back(std::move(continuation));
                return;
            }
        }
        FirebaseWorker::Post(
            [continuation = std::move(continuation), task = *this](std::stop_token) { continuation(task); });
    }

    void ContinueWithOnMainThread(Continuation continuation) const {
        ContinueWith([continuation = std::move(continuation)](const FirebaseTask& task) {
            FirebaseMainThread::Post([continuation, task] { continuation(task); });
        });
    }

    // Completing side, used by the stand-in's workers; a task completes once.
    void Succeed(Stored result = {}) const { Complete(std::move(result), {}); }
    // `error` must not be empty: it is what marks the task faulted.
    void Fail(std::string error) const { Complete({}, error.empty() ? "unknown error" : std::move(error)); }

private:
    struct State {
        std::mutex mutex;
        bool completed = false;
        std::string error;
        Stored result{};
        std::vector<Continuation> continuations;
    };

    template <typename Read>
    auto Locked(Read read) const {
        std::lock_guard lock(_state->mutex);
        return read(*_state);
    }

    void Complete(Stored result, std::string error) const {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(_state->mutex);
            if (_state->completed) {
                throw std::logic_error("The Firebase task has already completed");
            }
            _state->completed = true;
            _state->result = std::move(result);
            _state->error = std::move(error);
            continuations.swap(_state->continuations);
        }
        for (const Continuation& continuation : continuations) {
            continuation(*this);
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace services
