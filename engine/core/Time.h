#pragma once

#include <cstdint>

namespace engine {

// Frame time, read by game code; the frame loop advances it once at the start of each frame.
//
// Game time (GameTime, DeltaTime) is unscaled frame time times the time scale, which may be 0.
// Unscaled time (UnscaledTime, UnscaledDeltaTime) is the driver's frame time: measured and
// clamped to MaxRealFrameSeconds by the real driver, as given by the fixed-step driver. Routines
// waiting for real seconds count unscaled time, so they run the same under both drivers.
// RealtimeSinceStartup reads the wall clock.
class Time {
public:
    static constexpr double MaxRealFrameSeconds = 1.0 / 3.0;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    // DeltaTime smoothed over the last frames, for display and gentle movement.
    static float SmoothDeltaTime();
    static float TimeScale();
    // Throws std::invalid_argument for a negative or non-finite scale.
    static void SetTimeScale(float scale);
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    // Frames begun so far; 1 during the first frame.
    static std::int64_t FrameCount();

private:
    friend class FrameLoop;
    static void BeginFrame(double unscaledSeconds);
};

}  // namespace engine
