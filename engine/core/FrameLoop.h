#pragma once

#include "engine/core/FrameTiming.h"

#include <functional>
#include <optional>

namespace engine {

// Runs frames over both scenes. One frame, in order:
//   time update, input hook, Start for components about to get their first Update, Update,
//   routines due (next frame, seconds, conditions), LateUpdate, render hook, end-of-frame
//   routines, end-of-frame destruction; memory of objects destroyed during the frame is freed
//   last. Components added during a frame get Start and Update from the next frame on.
// Two drivers run it: RunFrames (fixed step, for tests and headless runs) and the real-time
// driver (RunRealFrame / RunRealTime), which measures frame time with the clock and clamps it to
// Time::MaxRealFrameSeconds, so a stall or a return from the background never arrives as one
// huge frame. Frames do not nest.
class FrameLoop {
public:
    // Monotonic seconds.
    using Clock = std::function<double()>;

    FrameLoop();
    explicit FrameLoop(Clock clock);

    // Called at the start of each frame, before Start and Update (the app polls input here).
    void SetInputHook(std::function<void()> hook) { _inputHook = std::move(hook); }
    // Called after LateUpdate (the app draws the frame here).
    void SetRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }
    // Called at the end of each frame with what it cost on the loop's clock. The clock is read only
    // while a timing hook is set.
    void SetTimingHook(std::function<void(const FrameTiming&)> hook) { _timingHook = std::move(hook); }

    // Throws std::invalid_argument for a negative count or a negative or non-finite step.
    void RunFrames(int count, double frameSeconds);
    // One frame of the time measured since the previous real frame (0 for the first).
    void RunRealFrame();
    // Real frames until RequestStop; with a cap, sleeps so frames start at most that often.
    void RunRealTime(int maxFramesPerSecond = 0);
    void RequestStop() { _stopRequested = true; }
    // A fixed-step driver that runs frames one at a time ends its run when this turns true.
    bool StopRequested() const { return _stopRequested; }

private:
    void RunFrame(double unscaledSeconds);

    Clock _clock;
    std::optional<double> _previousRealFrame;
    std::function<void()> _inputHook;
    std::function<void()> _renderHook;
    std::function<void(const FrameTiming&)> _timingHook;
    bool _stopRequested = false;
};

}  // namespace engine
