/*
 * Checks how the frame loop measures time, refuses bad input, reports frame costs and stops. The
 * tests feed it a scripted clock or fixed steps, then read the static Time values that the loop
 * updates. Code is run inside a frame through a Recorder's callback, a routine or the render hook.
 */
#include "Recorder.h"

#include "engine/core/Awaiters.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(FrameLoop, RealFramesMeasureTheClockAndClampLongStalls) {
    // One reading per frame, since an extra read would run past the end. The stall from 100.05 to
    // 130 lasts 29.95 s and is cut to the maximum. The frame after it measures 0.01 s from the
    // real reading of 130, not from a clamped time.
    const std::vector<double> readings{100.0, 100.016, 100.05, 130.0, 130.01};
    std::size_t next = 0;
    FrameLoop loop([&] { return readings[next++]; });
    std::vector<float> deltas;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        loop.RunRealFrame();
        deltas.push_back(Time::UnscaledDeltaTime());
    }
    ASSERT_EQ(deltas.size(), 5u);
    // The first frame has no earlier reading to measure from, so its delta is 0.
    EXPECT_FLOAT_EQ(deltas[0], 0.0f);
    EXPECT_NEAR(deltas[1], 0.016f, 1e-5f);
    EXPECT_NEAR(deltas[2], 0.034f, 1e-5f);
    EXPECT_FLOAT_EQ(deltas[3], static_cast<float>(Time::MaxRealFrameSeconds));
    EXPECT_NEAR(deltas[4], 0.01f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 5);
}

TEST(FrameLoop, FixedStepAdvancesScaledAndUnscaledTime) {
    FrameLoop loop;
    loop.RunFrames(4, 0.25);
    Time::SetTimeScale(0.5f);
    loop.RunFrames(2, 0.25);
    EXPECT_EQ(Time::FrameCount(), 6);
    // Four steps and two steps of 0.25 s give 1.5 s unscaled. At half scale the last two count
    // 0.125 s each, so game time is 1 + 0.25 = 1.25 s.
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 1.5);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.25);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // The smoothed delta trails the change of scale, so it lies strictly between the old 0.25 and
    // the new 0.125.
    EXPECT_GT(Time::SmoothDeltaTime(), 0.125f);
    EXPECT_LT(Time::SmoothDeltaTime(), 0.25f);
}

TEST(FrameLoop, BadTimingInputIsRefused) {
    FrameLoop loop;
    EXPECT_THROW(loop.RunFrames(-1, 0.1), std::invalid_argument);
    EXPECT_THROW(loop.RunFrames(1, -0.1), std::invalid_argument);
    EXPECT_THROW(loop.RunFrames(1, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(Time::SetTimeScale(-1.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetTimeScale(std::numeric_limits<float>::infinity()), std::invalid_argument);
    // The refused calls must leave no trace: no frame was counted and the scale is still 1.
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST(FrameLoop, FramesDoNotNest) {
    FrameLoop loop;
    bool refused = false;
    // The callback runs inside a frame, where a second RunFrames must throw. It is caught on the
    // spot so that the test can note the refusal, and the outer frame still completes and counts
    // as one.
    GameObject::Create("Nester")->AddComponent<test::Recorder>([&](test::Recorder&) {
        try {
            loop.RunFrames(1, 0.1);
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    loop.RunFrames(1, 0.1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Time::FrameCount(), 1);
}

// The clock advances by what each part of the frame costs: 3 ms in Update, 5 ms drawing, 1 ms in a
// routine at the end of the frame.
TEST(FrameLoop, TimingHookTellsTheDrawFromTheRestOfTheFrame) {
    double now = 50.0;
    FrameLoop loop([&] { return now; });
    auto* host = GameObject::Create("Costly")->AddComponent<test::Recorder>([&](test::Recorder&) { now += 0.003; });
    // The clock is passed as a parameter and not captured. The closure is a temporary that dies
    // after this statement, while the coroutine lives on and may use only what its own frame
    // holds; the reference there points to now, which outlives the loop.
    host->StartRoutine([](double& clock) -> Routine {
        while (true) {
            co_await WaitForEndOfFrame();
            clock += 0.001;
        }
    }(now));
    loop.SetRenderHook([&] { now += 0.005; });
    std::vector<FrameTiming> timings;
    loop.SetTimingHook([&](const FrameTiming& timing) { timings.push_back(timing); });

    loop.RunFrames(2, 0.25);

    ASSERT_EQ(timings.size(), 2u);
    EXPECT_DOUBLE_EQ(timings[1].stepSeconds, 0.25);
    // The 3 ms of Update and the 1 ms of the routine at the end of the frame make 4 ms. The
    // routine's share must not be counted as drawing.
    EXPECT_NEAR(timings[1].updateSeconds, 0.004, 1e-9);
    EXPECT_NEAR(timings[1].drawSeconds, 0.005, 1e-9);
}

TEST(FrameLoop, RunRealTimeStopsWhenAsked) {
    FrameLoop loop;
    int frames = 0;
    loop.SetRenderHook([&] {
        // A stop asked for during the third frame lets that frame finish and prevents a fourth.
        if (++frames == 3) {
            loop.RequestStop();
        }
    });
    loop.RunRealTime(1000);
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace engine
