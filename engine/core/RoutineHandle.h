#pragma once

#include <memory>

namespace engine {

struct RoutineState;

// Names one started routine; empty when StartRoutine refused to start it.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // False once the routine has finished, failed or been stopped.
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    std::weak_ptr<RoutineState> _state;
};

}  // namespace engine
