#pragma once

#include "engine/core/RoutineScheduler.h"

#include <concepts>
#include <coroutine>
#include <functional>
#include <utility>

// What a routine (or a Task it awaits) can co_await besides another Task.
namespace engine {

// Resumes after Update of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resumeAt) const { RoutineScheduler::WaitNextFrame(resumeAt); }
    void await_resume() const noexcept {}
};

// Resumes after the frame has been rendered, in the same frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resumeAt) const { RoutineScheduler::WaitEndOfFrame(resumeAt); }
    void await_resume() const noexcept {}
};

// Game seconds: stalls while the time scale is 0.
struct WaitForSeconds {
    double seconds;

    explicit WaitForSeconds(double duration) : seconds(duration) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resumeAt) const {
        RoutineScheduler::WaitScaledSeconds(resumeAt, seconds);
    }
    void await_resume() const noexcept {}
};

// Unscaled seconds: counts frame time before the time scale is applied.
struct WaitForSecondsRealtime {
    double seconds;

    explicit WaitForSecondsRealtime(double duration) : seconds(duration) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resumeAt) const {
        RoutineScheduler::WaitRealSeconds(resumeAt, seconds);
    }
    void await_resume() const noexcept {}
};

// Checks the condition now and then once per frame after Update; resumes when it holds. An
// exception thrown by the condition is rethrown inside the routine.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool await_ready() const { return _condition(); }
    void await_suspend(std::coroutine_handle<> resumeAt) {
        RoutineScheduler::WaitCondition(resumeAt, std::move(_condition));
    }
    void await_resume() const { RoutineScheduler::ThrowIfWaitFailed(); }

private:
    std::function<bool()> _condition;
};

// Anything that reports its own completion, such as a web request.
template <typename Request>
concept Completable = requires(const Request& request) {
    { request.IsDone() } -> std::convertible_to<bool>;
};

// Waits until the request is done; the request must outlive the wait.
template <Completable Request>
WaitUntil WaitForCompletion(const Request& request) {
    return WaitUntil([&request] { return static_cast<bool>(request.IsDone()); });
}
// A temporary request would be gone before the wait ends.
template <Completable Request>
WaitUntil WaitForCompletion(const Request&& request) = delete;

}  // namespace engine
