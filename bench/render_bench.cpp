// One frame of the airport drawn by the software renderer at the headless size, as screenshots and
// the overlay tests draw it.

#include "game/scene/AirportScene.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/SceneView.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double FRAME = 1.0 / 60.0;

void BM_SoftwareRendererAirportFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("skyport-render-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Application::SetDataDirectory(data);
    engine::Application::SetScreen(540, 960, 210.0f);
    engine::Log::SetConsoleEnabled(false);
    engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
    game::AirportScene::Register();
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    engine::SoftwareRenderer renderer(540, 960);
    engine::SceneView view(renderer);
    engine::FrameLoop loop;
    // Two minutes in, with buses, figures and planes about.
    loop.RunFrames(7200, FRAME);
    view.Render();
    for (auto _ : state) {
        view.Render();
    }
    state.SetLabel("540x960");
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SoftwareRendererAirportFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
