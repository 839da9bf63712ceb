/*
 * Runs the airport for a while, opens one window over it and writes the picture to a PNG in the
 * test's temporary directory. The parameter pairs a name, used for both the file and the test,
 * with a function that brings the game into the state the window needs and opens it. The checks
 * cover the saving and a file that is not empty; what the picture shows is not compared with
 * anything.
 */
#include "tests/game/AirportFixture.h"

#include "game/controller/SaveClocks.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/SceneView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace game {
namespace {

// The windows drawn over a running airport on a phone-sized screen and written as pictures
// (the README shows them), one per window.
class WindowShotsTest : public testing::AirportFixture,
                        public ::testing::WithParamInterface<std::pair<const char*, void (*)(Controller&)>> {};

TEST_P(WindowShotsTest, WindowDrawsOverTheAirport) {
    // As skyport sets it for a phone-shaped window of this size.
    engine::Application::SetScreen(540, 960, 210.0f);
    engine::SoftwareRenderer renderer(540, 960);
    engine::FrameLoop loop;
    engine::SceneView view(renderer);
    view.Attach(loop);
    AirportScene::Register();
    engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
    // Lets the airport get going first, so that the window is drawn over a scene in motion and not
    // over its first frame.
    loop.RunFrames(120, FRAME);
    Controller& game = *Controller::Instance();
    game.AddCoinFunc(5, 1);
    GetParam().second(game);
    // The window gets two frames after opening before the picture is drawn.
    loop.RunFrames(2, FRAME);
    view.Render();

    // The window's name is part of the file name, as in skyport-line-window.png, so the cases do
    // not overwrite one another's pictures.
    const auto path = std::filesystem::path(::testing::TempDir()) / ("skyport-" + std::string(GetParam().first) + ".png");
    std::string error;
    // SavePng fills in error, which becomes the failure message.
    ASSERT_TRUE(renderer.SavePng(path.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowShotsTest,
    ::testing::Values(std::pair<const char*, void (*)(Controller&)>{"line-window", [](Controller& game) { game.UpgradeWindow(0); }},
                      std::pair<const char*, void (*)(Controller&)>{"port-window", [](Controller& game) { game.UpgradePortWindow(); }},
                      std::pair<const char*, void (*)(Controller&)>{"level-up-window",
                                                                    [](Controller& game) {
                                                                        // Paid in before the window opens, so that the money
                                                                        // is there when it is first drawn.
                                                                        game.AddMoney(250, 0);
                                                                        game.LevelUpWindow();
                                                                    }},
                      std::pair<const char*, void (*)(Controller&)>{"new-line-panel",
                                                                    [](Controller& game) {
                                                                        // The level is raised by hand, without playing up to
                                                                        // it, before the second line is unlocked; the unlock
                                                                        // itself shows the panel.
                                                                        game.level = 12;
                                                                        game.UnlockLine(1);
                                                                    }},
                      // Back from the background after an hour and a quarter.
                      std::pair<const char*, void (*)(Controller&)>{"welcome-back-window",
                                                                    [](Controller& game) {
                                                                        // The save comes first, as the time away is measured
                                                                        // from it. The clock is then replaced by one
                                                                        // standing 75 minutes after the tests' fixed wall
                                                                        // time, and the return from pause, sent as false,
                                                                        // makes the game notice the gap and open the window.
                                                                        game.SaveGame();
                                                                        SaveClocks::Set([] { return testing::WALL_CLOCK_TIME + std::chrono::minutes(75); },
                                                                                        engine::Clock::System());
                                                                        engine::SceneManager::BroadcastApplicationPause(false);
                                                                    }}),
    [](const auto& info) {
        // Test names in gtest may not contain hyphens, so line-window becomes linewindow here
        // while the file keeps its hyphen.
        std::string name = info.param.first;
        std::erase(name, '-');
        return name;
    });

}  // namespace
}  // namespace game
