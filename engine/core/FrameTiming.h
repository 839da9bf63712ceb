#pragma once

namespace engine {

// What one frame cost, in seconds of the frame loop's clock. Drawing is the render hook; updating
// is the rest of the frame (input, Start, Update, routines, LateUpdate, end-of-frame routines and
// destruction).
struct FrameTiming {
    // The frame's unscaled step: how much time the frame stood for.
    double stepSeconds = 0.0;
    double updateSeconds = 0.0;
    double drawSeconds = 0.0;

    double TotalSeconds() const { return updateSeconds + drawSeconds; }
};

}  // namespace engine
