/*
 * Tests an on-screen text of update and draw times with a clock that moves only when the test's
 * own parts advance it. A component spends time in Update and the render hook spends time before
 * drawing; the loop measures both and hands each timing to the statistics, which the readout turns
 * into text. The expected strings can therefore be exact.
 */
#include "engine/core/ComponentOf.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameStatistics.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/FrameTimeReadout.h"
#include "engine/ui/SceneView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Moves the loop's clock on by what its update costs this frame.
class Busy : public engine::ComponentOf<Busy> {
public:
    Busy() = default;
    // Keeps the addresses, not the values, so a test can change the cost between frames. Both
    // variables must outlive the component's updates.
    Busy(double& clock, double& seconds) : _clock(&clock), _seconds(&seconds) {}

protected:
    void Update() override { *_clock += *_seconds; }

private:
    double* _clock = nullptr;
    double* _seconds = nullptr;
};

// A view drawn through the null renderer on a loop whose clock only moves as the frame's parts
// cost: each update costs updateSeconds, each drawing 4 ms.
class FrameTimeReadoutTest : public ::testing::Test {
protected:
    // The step given to the loop sets game time; the measured costs come from now, which is
    // independent of it.
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr double DRAW_SECONDS = 0.004;

    FrameTimeReadoutTest() {
        view.Attach(loop);
        loop.SetRenderHook([this] {
            // The clock moves inside the hook, so the 4 ms count as drawing and not as update.
            now += DRAW_SECONDS;
            view.Render();
        });
        loop.SetTimingHook([this](const engine::FrameTiming& timing) { statistics.Add(timing); });
        engine::GameObject::Create("Busy")->AddComponent<Busy>(now, updateSeconds);
    }

    bool Drew(const std::string& text) const {
        const auto& texts = renderer.DrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Members are built in this order, so the clock value and the renderer exist before the loop
    // and the view that use them.
    double now = 100.0;
    double updateSeconds = 0.002;
    engine::NullRenderer renderer;
    engine::FrameLoop loop{[this] { return now; }};
    engine::SceneView view{renderer};
    engine::FrameStatistics statistics{1.0};
};

TEST_F(FrameTimeReadoutTest, ShowsTheLastSecondsUpdateAndDrawApartAndFollowsThem) {
    engine::FrameTimeReadout* readout = engine::FrameTimeReadout::Create(statistics);

    loop.RunFrames(60, FRAME);
    const std::string steady = "update p50 2.00 ms p99 2.00 ms | draw p50 4.00 ms p99 4.00 ms";
    EXPECT_EQ(readout->Shown(), steady);
    EXPECT_TRUE(Drew(steady));

    // A second of 7 ms updates pushes the 2 ms ones out of the window.
    updateSeconds = 0.007;
    loop.RunFrames(60, FRAME);
    EXPECT_EQ(readout->Shown(), "update p50 7.00 ms p99 7.00 ms | draw p50 4.00 ms p99 4.00 ms");
}

TEST_F(FrameTimeReadoutTest, RefreshesFourTimesASecondAndSurvivesASceneLoad) {
    engine::FrameTimeReadout* readout = engine::FrameTimeReadout::Create(statistics);
    loop.RunFrames(1, FRAME);
    const std::string first = readout->Shown();
    // The readout fills its text during the first frame, before that frame's timing has been
    // added, so it shows zeros.
    EXPECT_EQ(first, "update p50 0.00 ms p99 0.00 ms | draw p50 0.00 ms p99 0.00 ms");

    // Frames 2 to 15 fall within a quarter of a second of the first text. Frame 16 comes 15 / 60 =
    // 0.25 s after it and brings the next one.
    loop.RunFrames(14, FRAME);
    EXPECT_EQ(readout->Shown(), first);
    loop.RunFrames(1, FRAME);
    EXPECT_NE(readout->Shown(), first);

    // The new scene builds nothing, so the text drawn afterwards can only come from the readout
    // made before the load.
    engine::SceneManager::RegisterScene("Elsewhere", [] {});
    engine::SceneManager::LoadScene("Elsewhere");
    renderer.ResetCounts();
    loop.RunFrames(30, FRAME);
    EXPECT_TRUE(Drew(readout->Shown()));
}

}  // namespace
