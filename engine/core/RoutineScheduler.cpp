/*
 * Runs coroutines across frames by parking them in lists according to what they wait for. Start
 * runs a routine to its first wait, which files it through BeginWait; ResumeFrameWaits and
 * ResumeEndOfFrame later pick it up and Resume it. All of this shares one State without a lock, so
 * it belongs to a single thread. Stopping merely marks a routine: the lists skip it when they
 * reach it, and DestroyStoppedFrames frees its coroutine frame afterwards.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

using StatePointer = std::shared_ptr<RoutineState>;

// Deadlines are met within a microsecond, so ten fixed steps of 0.1 s reach one second.
constexpr double DeadlineTolerance = 1e-6;

struct Timer {
    double deadline;
    std::uint64_t sequence;
    StatePointer state;
};

// priority_queue keeps its greatest element on top, so ordering by "later" brings up the earliest
// deadline. Equal deadlines resume in the order the waits began.
struct LaterTimer {
    bool operator()(const Timer& a, const Timer& b) const {
        return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
    }
};

using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, LaterTimer>;

struct State {
    // The routine now being resumed, null outside Resume. BeginWait files a wait under it.
    RoutineState* current = nullptr;
    std::vector<StatePointer> nextFrame;
    std::vector<StatePointer> endOfFrame;
    std::vector<StatePointer> conditions;
    // The lists being resumed, swapped with the ones above so waits begun meanwhile are kept apart.
    std::vector<StatePointer> batch;
    // Due timers that must wait for a later frame, held here until the heap has been worked
    // through.
    std::vector<Timer> deferredTimers;
    TimerHeap scaledTimers;
    TimerHeap realTimers;
    std::vector<StatePointer> stopped;
    std::uint64_t timerSequence = 0;
    // Routines started and neither finished nor stopped. Finish and MarkStopped each check the
    // flags, so a routine is counted down once.
    std::size_t running = 0;
};

// Lives for the whole process, like the rest of the engine's class-wide state (see Lifecycle).
State& GetState() {
    static State* state = new State;
    return *state;
}

void Finish(RoutineState& routine) {
    State& state = GetState();
    // A routine stopped during its last step is already counted down, and its frame is left to
    // DestroyStoppedFrames.
    if (routine.stopped) {
        return;
    }
    if (routine.root.promise().exception) {
        try {
            std::rethrow_exception(routine.root.promise().exception);
        } catch (const std::exception& error) {
            Log::Error("a routine of " + Lifecycle::Describe(*routine.owner) + " ended with an exception: " + error.what());
        } catch (...) {
            Log::Error("a routine of " + Lifecycle::Describe(*routine.owner) + " ended with an unknown exception");
        }
    }
    routine.finished = true;
    --state.running;
    // The handle is emptied before the frame is destroyed, so destructors in the frame that reach
    // this state find no root to use.
    std::exchange(routine.root, {}).destroy();
}

void Resume(const StatePointer& routine) {
    State& state = GetState();
    // Resumes nest when a running routine starts another, so the outer one must be current again
    // afterwards.
    RoutineState* previous = state.current;
    state.current = routine.get();
    ++routine->executing;
    routine->resumeAt.resume();
    --routine->executing;
    state.current = previous;
    // resumeAt says where to go on, root whether the whole routine has ended. An empty handle must
    // not be asked for done().
    if (routine->root && routine->root.done()) {
        Finish(*routine);
    }
}

// Leaves the frame alive, because a routine may stop itself and its code is then still executing
// in that frame.
void MarkStopped(RoutineState& routine) {
    if (routine.finished || routine.stopped) {
        return;
    }
    State& state = GetState();
    routine.stopped = true;
    routine.condition = nullptr;
    --state.running;
    state.stopped.push_back(routine.shared_from_this());
}

StatePointer BeginWait(std::coroutine_handle<> resumeAt) {
    State& state = GetState();
    if (state.current == nullptr) {
        throw std::logic_error("engine waits can only be awaited inside a routine");
    }
    state.current->resumeAt = resumeAt;
    state.current->waitFrame = Time::FrameCount();
    // A stopped routine gets null and is filed in no list, so it stays suspended until its frame
    // is destroyed.
    return state.current->stopped ? nullptr : state.current->shared_from_this();
}

void AddTimer(TimerHeap& heap, std::coroutine_handle<> resumeAt, double now, double seconds) {
    StatePointer routine = BeginWait(resumeAt);
    if (routine) {
        // Negative, infinite and NaN waits become 0; a NaN deadline would break the heap's
        // ordering. Even a wait of 0 lasts until a later frame, through WaitsThisFrame.
        const double wait = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
        heap.push(Timer{now + wait, GetState().timerSequence++, std::move(routine)});
    }
}

// A routine waits in this frame when its wait began in it, or when its owner was destroyed and
// the end of the frame is about to stop it.
bool WaitsThisFrame(const RoutineState& routine, std::int64_t frame) {
    return routine.waitFrame == frame || routine.owner->IsDestroyed();
}

void ResumeDueTimers(TimerHeap& heap, double now, std::int64_t frame) {
    State& state = GetState();
    while (!heap.empty() && heap.top().deadline <= now + DeadlineTolerance) {
        Timer timer = heap.top();
        heap.pop();
        if (timer.state->stopped) {
            continue;
        }
        // Pushing the timer straight back would bring it to the top again and the loop would not
        // end. It keeps its deadline and sequence, so its place in the order is unchanged.
        if (WaitsThisFrame(*timer.state, frame)) {
            state.deferredTimers.push_back(std::move(timer));
            continue;
        }
        Resume(timer.state);
    }
    for (Timer& timer : state.deferredTimers) {
        heap.push(std::move(timer));
    }
    state.deferredTimers.clear();
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    const auto routine = _state.lock();
    return routine && !routine->finished && !routine->stopped;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // On refusal the Routine parameter still owns the coroutine, and its destructor frees the
    // frame.
    if (!Lifecycle::IsLive(owner)) {
        Log::Error("StartRoutine refused: " + Lifecycle::Describe(owner) + " is inactive or destroyed");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->root = routine.Release();
    if (!state->root) {
        return {};
    }
    state->resumeAt = state->root;
    state->owner = &owner;
    // Ended routines are dropped here, so an owner that keeps starting short ones does not pile up
    // entries.
    std::erase_if(owner._routines, [](const StatePointer& r) { return r->finished || r->stopped; });
    // Listed and counted before the first step, which may already call StopAll or run to its end.
    owner._routines.push_back(state);
    ++GetState().running;
    Lifecycle::WalkGuard guard;
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle, const Component& owner) {
    const StatePointer routine = handle._state.lock();
    // An expired handle, or one for another component's routine, is ignored.
    if (!routine || routine->owner != &owner) {
        return;
    }
    Lifecycle::WalkGuard guard;
    MarkStopped(*routine);
}

void RoutineScheduler::StopAll(Component& owner) {
    Lifecycle::WalkGuard guard;
    const auto routines = std::move(owner._routines);
    owner._routines.clear();
    for (const StatePointer& routine : routines) {
        MarkStopped(*routine);
    }
}

void RoutineScheduler::WaitNextFrame(std::coroutine_handle<> resumeAt) {
    if (StatePointer routine = BeginWait(resumeAt)) {
        GetState().nextFrame.push_back(std::move(routine));
    }
}

void RoutineScheduler::WaitEndOfFrame(std::coroutine_handle<> resumeAt) {
    if (StatePointer routine = BeginWait(resumeAt)) {
        GetState().endOfFrame.push_back(std::move(routine));
    }
}

void RoutineScheduler::WaitScaledSeconds(std::coroutine_handle<> resumeAt, double seconds) {
    AddTimer(GetState().scaledTimers, resumeAt, Time::GameTime(), seconds);
}

void RoutineScheduler::WaitRealSeconds(std::coroutine_handle<> resumeAt, double seconds) {
    AddTimer(GetState().realTimers, resumeAt, Time::UnscaledTime(), seconds);
}

void RoutineScheduler::WaitCondition(std::coroutine_handle<> resumeAt, std::function<bool()> condition) {
    if (StatePointer routine = BeginWait(resumeAt)) {
        routine->condition = std::move(condition);
        GetState().conditions.push_back(std::move(routine));
    }
}

void RoutineScheduler::ThrowIfWaitFailed() {
    RoutineState* routine = GetState().current;
    if (routine != nullptr && routine->waitFailure) {
        // Rethrows in the routine that waited, so its own handlers can catch the failure. The
        // exchange clears the field, so one failure is thrown once.
        std::rethrow_exception(std::exchange(routine->waitFailure, nullptr));
    }
}

// Resumes next-frame waits first, then scaled timers, real timers and conditions. A wait begun in
// frame 7 is passed over while the count is still 7 and is eligible from frame 8.
void RoutineScheduler::ResumeFrameWaits() {
    State& state = GetState();
    const std::int64_t frame = Time::FrameCount();

    // Resumed routines add new waits to nextFrame; after the swap that cannot disturb the batch
    // being walked.
    std::swap(state.nextFrame, state.batch);
    for (const StatePointer& routine : state.batch) {
        if (routine->stopped) {
            continue;
        }
        if (WaitsThisFrame(*routine, frame)) {
            state.nextFrame.push_back(routine);
        } else {
            Resume(routine);
        }
    }
    state.batch.clear();

    ResumeDueTimers(state.scaledTimers, Time::GameTime(), frame);
    ResumeDueTimers(state.realTimers, Time::UnscaledTime(), frame);

    std::swap(state.conditions, state.batch);
    for (const StatePointer& routine : state.batch) {
        if (routine->stopped) {
            continue;
        }
        bool holds = false;
        if (!WaitsThisFrame(*routine, frame)) {
            try {
                holds = routine->condition();
            } catch (...) {
                // A condition that throws counts as met: the routine is resumed so that
                // ThrowIfWaitFailed can raise the exception inside it.
                routine->waitFailure = std::current_exception();
                holds = true;
            }
        }
        if (holds) {
            // Cleared before resuming, because the routine may at once begin another
            // WaitCondition, and clearing afterwards would wipe the new one.
            routine->condition = nullptr;
            Resume(routine);
        } else {
            state.conditions.push_back(routine);
        }
    }
    state.batch.clear();
}

// Has no frame test, so a wait begun earlier in this frame ends here. One begun during this pass
// goes to the swapped list and waits for the next call.
void RoutineScheduler::ResumeEndOfFrame() {
    State& state = GetState();
    std::swap(state.endOfFrame, state.batch);
    for (const StatePointer& routine : state.batch) {
        if (routine->stopped) {
            continue;
        }
        if (routine->owner->IsDestroyed()) {
            // Kept but not resumed; once the routine is marked stopped, the next pass drops it.
            state.endOfFrame.push_back(routine);
        } else {
            Resume(routine);
        }
    }
    state.batch.clear();
}

void RoutineScheduler::DestroyStoppedFrames() {
    State& state = GetState();
    // Destructors in a frame may stop further routines, so this repeats until none are left. The
    // stopped routines must be suspended by now, since destroying a running coroutine is
    // undefined.
    while (!state.stopped.empty()) {
        const auto stopped = std::move(state.stopped);
        state.stopped.clear();
        for (const StatePointer& routine : stopped) {
            if (routine->root) {
                std::exchange(routine->root, {}).destroy();
            }
        }
    }
}

std::size_t RoutineScheduler::RunningCount() { return GetState().running; }

}  // namespace engine
