#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <coroutine>
#include <cstddef>
#include <functional>

namespace engine {

class Component;

// Keeps the waiting routines and resumes them from the frame loop. Timed waits sit in two
// deadline heaps (game time and unscaled time), so a thousand routines waiting for seconds cost
// one comparison per frame; only conditions are polled every frame.
//
// Every wait resumes in a later frame than the one it began in, except the end-of-frame wait,
// which resumes at the end of the frame it began in. A stopped routine is marked and its frame is
// destroyed once no pass is walking the scene or the waits (see Lifecycle::WalkGuard).
class RoutineScheduler {
public:
    // Runs the routine up to its first wait. Refused (error logged, empty handle) when the
    // owner's object is inactive or destroyed.
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(const RoutineHandle& handle, const Component& owner);
    static void StopAll(Component& owner);

    // Called by the awaiters of Awaiters.h from inside a routine.
    static void WaitNextFrame(std::coroutine_handle<> resumeAt);
    static void WaitEndOfFrame(std::coroutine_handle<> resumeAt);
    static void WaitScaledSeconds(std::coroutine_handle<> resumeAt, double seconds);
    static void WaitRealSeconds(std::coroutine_handle<> resumeAt, double seconds);
    static void WaitCondition(std::coroutine_handle<> resumeAt, std::function<bool()> condition);
    // Rethrows, inside the waiting routine, an exception its wait condition threw.
    static void ThrowIfWaitFailed();

    // Called by the frame loop: after Update, and at the end of the frame.
    static void ResumeFrameWaits();
    static void ResumeEndOfFrame();
    // Called when the last walk guard is released.
    static void DestroyStoppedFrames();

    // Routines started and not yet finished or stopped.
    static std::size_t RunningCount();
};

}  // namespace engine
