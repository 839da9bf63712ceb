#pragma once

#include "engine/core/Routine.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;

// The scheduler's record of one routine (engine internal).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle root;             // the top-level frame; destroyed when finished or stopped
    std::coroutine_handle<> resumeAt;  // innermost suspended coroutine (the routine or a Task it awaits)
    Component* owner = nullptr;
    std::int64_t waitFrame = 0;        // frame in which the current wait began
    std::function<bool()> condition;   // for WaitUntil
    std::exception_ptr waitFailure;    // thrown by the condition; rethrown inside the routine
    int executing = 0;                 // resumptions on the stack
    bool stopped = false;
    bool finished = false;
};

}  // namespace engine
