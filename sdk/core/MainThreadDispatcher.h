#pragma once

#include <functional>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/RoutineHandle.h"
#include "sdk/core/MainThreadCallback.h"

namespace Tarvix {

// Runs work on the main thread: any thread queues an action, optionally after a delay in
// seconds, and the dispatcher on the SDK's persistent object runs it from its per-frame update.
//
// Each update drains the queue: every waiting callback counts down and the due ones run in the
// order they were queued; then the callbacks queued since the previous update are moved in. So
// an action never runs inside the call that queued it, and a delay counts from the update that
// moves it in. An action that throws is logged and dropped, as one that completed, while the
// others go on. An idle update allocates nothing and takes the queue lock once.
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
    struct Waiting {
        MainThreadCallback callback;
        bool executed = false;
    };

    std::vector<Waiting> _callbackList;
    // Reused for moving the add buffer out under its lock.
    std::vector<MainThreadCallback> _incoming;
    bool _isPaused = false;
};

}  // namespace Tarvix
