/*
 * Keeps one process-wide set of frame clocks that BeginFrame advances and the getters read, so the
 * frame values stay fixed until the next frame begins. Deltas are held in double and narrowed to
 * float only on return, so the running totals add the unrounded values.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Weight of the newest frame in SmoothDeltaTime.
constexpr double SmoothingWeight = 0.2;

struct State {
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double smoothDeltaTime = 0.0;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
};

State& GetState() {
    static State state;
    return state;
}

const std::chrono::steady_clock::time_point ProcessStart = std::chrono::steady_clock::now();

}  // namespace

float Time::DeltaTime() { return static_cast<float>(GetState().deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(GetState().unscaledDeltaTime); }
float Time::SmoothDeltaTime() { return static_cast<float>(GetState().smoothDeltaTime); }
float Time::TimeScale() { return GetState().timeScale; }
double Time::GameTime() { return GetState().gameTime; }
double Time::UnscaledTime() { return GetState().unscaledTime; }
std::int64_t Time::FrameCount() { return GetState().frameCount; }

void Time::SetTimeScale(float scale) {
    // The isfinite test also catches NaN, for which scale < 0 is false.
    if (!std::isfinite(scale) || scale < 0.0f) {
        throw std::invalid_argument("time scale must be finite and at least 0, not " + std::to_string(scale));
    }
    // Takes effect at the next BeginFrame; DeltaTime of the current frame keeps the old scale.
    GetState().timeScale = scale;
}

double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProcessStart).count();
}

void Time::BeginFrame(double unscaledSeconds) {
    State& state = GetState();
    state.unscaledDeltaTime = unscaledSeconds;
    state.deltaTime = unscaledSeconds * state.timeScale;
    // The first frame seeds the average, which is why frameCount is raised only at the end. Later
    // frames move it a fifth of the way: from 0.010, a new delta of 0.020 gives 0.012.
    state.smoothDeltaTime = state.frameCount == 0
                                ? state.deltaTime
                                : state.smoothDeltaTime + (state.deltaTime - state.smoothDeltaTime) * SmoothingWeight;
    state.gameTime += state.deltaTime;
    state.unscaledTime += unscaledSeconds;
    ++state.frameCount;
}

}  // namespace engine
