#include "tests/game/AirportFixture.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// A line's look steps at these levels; each step must show on screen.
struct Stage {
    // Also used as the suffix of the generated test's name, so it may hold only letters, digits
    // and underscores.
    const char* name;
    int level;
    // The part of the line view where the step shows.
    std::function<const engine::Image*(const LineView&)> part;
};

class LineStagesTest : public testing::AirportFixture, public ::testing::WithParamInterface<Stage> {
protected:
    // The pixels a freshly drawn frame shows over the part, with line 0 at the given level.
    std::vector<engine::Rgba8> PixelsAt(Controller& game, int level, const engine::Image& part) {
        game.EditLine(0).level = level;
        // The level was written straight into the line, so its look has to be brought up to date
        // before the frame is drawn.
        game.LineDecor(0);
        _loop.RunFrames(1, FRAME);
        _view.Render();
        const engine::Rect rect = part.ScreenRect(engine::Canvas::Of(*part.GetGameObject())->Mapping());
        std::vector<engine::Rgba8> pixels;
        // One pixel is left out along each edge, where the part may cover a pixel only partly.
        for (int y = static_cast<int>(rect.y) + 1; y < static_cast<int>(rect.YMax()) - 1; ++y) {
            for (int x = static_cast<int>(rect.x) + 1; x < static_cast<int>(rect.XMax()) - 1; ++x) {
                // The part may reach past the screen, where there are no pixels to read.
                if (x >= 0 && y >= 0 && x < static_cast<int>(_renderer.Size().x) && y < static_cast<int>(_renderer.Size().y)) {
                    pixels.push_back(_renderer.PixelAt(x, y));
                }
            }
        }
        return pixels;
    }

    Controller& Start() {
        _view.Attach(_loop);
        AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
        _loop.RunFrames(1, FRAME);
        Controller& game = *Controller::Instance();
        // Buses and planes are stopped so that the two pictures differ by the level and not by
        // traffic passing over the part.
        StopBuses(game);
        GroundPlanes(game, 0);
        return game;
    }

    // Declared before the view, which is constructed with a reference to it.
    engine::SoftwareRenderer _renderer{540, 960};
    engine::FrameLoop _loop;
    engine::SceneView _view{_renderer};
};

TEST_P(LineStagesTest, TheLineLooksDifferentPastItsStep) {
    Controller& game = Start();
    const engine::Image* part = GetParam().part(game.lineViews[0]);
    ASSERT_NE(part, nullptr);
    const std::vector<engine::Rgba8> before = PixelsAt(game, GetParam().level - 1, *part);
    const std::vector<engine::Rgba8> after = PixelsAt(game, GetParam().level, *part);
    // The loop below indexes both pictures by the same position, so they must be equally long.
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(before.size(), 100u) << "the part lies on screen";
    std::size_t changed = 0;
    for (std::size_t at = 0; at < before.size(); ++at) {
        changed += before[at] == after[at] ? 0 : 1;
    }
    // More than a tenth must change: of 1000 pixels, at least 101.
    EXPECT_GT(changed, before.size() / 10) << "pixels changed: " << changed << " of " << before.size();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LineStagesTest,
    ::testing::Values(Stage{"GrownSpeedArrow", 2, [](const LineView& view) { return view.lineArrowSpeed; }},
                      Stage{"GrandRunway", 15, [](const LineView& view) { return view.lineRoadImg; }},
                      Stage{"TwinConveyor", 20, [](const LineView& view) { return view.lineConvImg; }},
                      Stage{"GlassHallway", 25, [](const LineView& view) { return view.linePlatImg; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
