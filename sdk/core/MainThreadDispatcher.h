#pragma once

#include <functional>

#include "engine/core/ComponentOf.h"
#include "engine/core/RoutineHandle.h"

namespace Tarvix {

// Runs work on the main thread: any thread queues an action, optionally after a delay in
// seconds, and the dispatcher on the SDK's persistent object drains the queue from its per-frame
// update (see engine::MainThreadQueue for the order, the delays and what a throwing action does).
// The queue is class-wide, so callbacks queued before the dispatcher exists wait for it.
class MainThreadDispatcher : public engine::ComponentOf<MainThreadDispatcher> {
public:
    // Any thread. An empty action is ignored.
    static void AddMainThreadCallback(std::function<void()> callback, float delay, bool useScaledTime);

    // Main thread: runs `callback` once, in the first frame in which `condition` holds (checked
    // once per frame). The routine ends with this object.
    engine::RoutineHandle DoAfter(std::function<bool()> condition, std::function<void()> callback);

    bool IsPaused() const { return _isPaused; }
    void SetIsPaused(bool isPaused) { _isPaused = isPaused; }

protected:
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override { _isPaused = !hasFocus; }
    void OnApplicationPause(bool pauseStatus) override { _isPaused = pauseStatus; }
    void OnApplicationQuit() override { _isPaused = true; }

private:
    bool _isPaused = false;
};

}  // namespace Tarvix
