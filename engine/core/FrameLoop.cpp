/*
 * Runs frames at a fixed step or at a measured one; both ways end in RunFrame, which takes one
 * schedule of components through the passes in a set order. The app's hooks are called through a
 * wrapper that logs exceptions, so a failing hook does not cut the frame short. A flag shared by
 * all loops refuses a frame started inside another.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {

namespace {

bool frameRunning = false;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CallAppHook(const std::function<void()>& hook, const char* name) {
    if (!hook) {
        return;
    }
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(std::string("the ") + name + " failed: " + error.what());
    } catch (...) {
        Log::Error(std::string("the ") + name + " failed with an unknown exception");
    }
}

}  // namespace

FrameLoop::FrameLoop() : FrameLoop(SteadySeconds) {}

FrameLoop::FrameLoop(Clock clock) : _clock(std::move(clock)) {}

void FrameLoop::RunFrames(int count, double frameSeconds) {
    if (count < 0) {
        throw std::invalid_argument("frame count must be at least 0, not " + std::to_string(count));
    }
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(frameSeconds) || frameSeconds < 0.0) {
        throw std::invalid_argument("frame time must be finite and at least 0, not " + std::to_string(frameSeconds));
    }
    for (int i = 0; i < count; ++i) {
        RunFrame(frameSeconds);
    }
}

void FrameLoop::RunRealFrame() {
    const double now = _clock();
    // Measured from frame start to frame start, so the step includes the previous frame's work and
    // any sleep after it.
    const double elapsed = _previousRealFrame ? now - *_previousRealFrame : 0.0;
    _previousRealFrame = now;
    RunFrame(std::clamp(elapsed, 0.0, Time::MaxRealFrameSeconds));
}

void FrameLoop::RunRealTime(int maxFramesPerSecond) {
    if (maxFramesPerSecond < 0) {
        throw std::invalid_argument("frame cap must be at least 0, not " + std::to_string(maxFramesPerSecond));
    }
    // Cleared on entry, so a stop requested before this call has no effect.
    _stopRequested = false;
    while (!_stopRequested) {
        const double frameStart = _clock();
        RunRealFrame();
        if (maxFramesPerSecond > 0) {
            // With a cap of 50, a frame that starts at 10.000 and takes 0.005 s leaves 10.020 -
            // 10.005 = 0.015 s to sleep; one longer than 0.020 s does not sleep.
            const double remaining = frameStart + 1.0 / maxFramesPerSecond - _clock();
            if (remaining > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
            }
        }
    }
}

void FrameLoop::RunFrame(double unscaledSeconds) {
    if (frameRunning) {
        throw std::logic_error("a frame is already running; frames do not nest");
    }
    frameRunning = true;
    // Clears the flag on every way out, exceptions included. It stands after the nesting check, so
    // a refused inner frame does not clear the outer frame's flag.
    struct FrameEnd {
        ~FrameEnd() { frameRunning = false; }
    } frameEnd;
    // Decided once per frame, so a timing hook set halfway through starts with the next frame
    // instead of getting times counted from 0.
    const bool timed = static_cast<bool>(_timingHook);
    const double frameStart = timed ? _clock() : 0.0;

    Time::BeginFrame(unscaledSeconds);
    Lifecycle::WalkGuard guard;
    CallAppHook(_inputHook, "input hook");

    // Changes during the passes show in the next frame's schedule; this one stays as it is.
    const std::vector<Component*>& components = Lifecycle::Schedule();
    for (Component* component : components) {
        Lifecycle::CallStart(*component);
    }
    for (Component* component : components) {
        Lifecycle::CallUpdate(*component);
    }
    RoutineScheduler::ResumeFrameWaits();
    for (Component* component : components) {
        Lifecycle::CallLateUpdate(*component);
    }

    const double drawStart = timed ? _clock() : 0.0;
    CallAppHook(_renderHook, "render hook");
    const double drawEnd = timed ? _clock() : 0.0;
    RoutineScheduler::ResumeEndOfFrame();
    Lifecycle::ProcessPendingDestroys();
    if (timed) {
        // With readings 1.000 at the start, 1.004 and 1.010 around the draw and 1.011 now, update
        // is 0.004 + 0.001 = 0.005 s and draw 0.006 s.
        const FrameTiming timing{unscaledSeconds, (drawStart - frameStart) + (_clock() - drawEnd), drawEnd - drawStart};
        CallAppHook([&] { _timingHook(timing); }, "timing hook");
    }
}

}  // namespace engine
