// The airport on a data directory of its own, headless with a fixed step: one frame drawn by the
// software renderer (as headless runs and screenshots draw it), the per-frame step at its busiest
// (every line open with all its planes flying and a full queue at every gate) and the autosave's
// batch on that busy airport.

#include "bench/BusyAirport.h"

#include "game/controller/Controller.h"
#include "game/scene/AirportScene.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/SceneView.h"

#include "bench/BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int QUEUE_TOP_UP_FRAMES = 60;

const std::filesystem::path& DataDirectory() {
    static const std::filesystem::path data = [] {
        auto folder = std::filesystem::temp_directory_path() / ("skyport-game-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        engine::Application::SetDataDirectory(folder);
        engine::Log::SetConsoleEnabled(false);
        engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
        return folder;
    }();
    return data;
}

engine::FrameLoop& Loop() {
    static engine::FrameLoop loop;
    return loop;
}

game::Controller& LaunchAirport() {
    DataDirectory();
    game::AirportScene::Register();
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    Loop().RunFrames(1, FRAME);
    return *game::Controller::Instance();
}

// Every line open with its planes all flying and the gates' queues full.
game::Controller& LaunchBusyAirport() {
    DataDirectory();
    bench::StoreBusyAirport();
    game::Controller& airport = LaunchAirport();
    bench::FillQueues(airport);
    Loop().RunFrames(600, FRAME);
    return airport;
}

// A freshly started airport a second in, as a first screenshot shows it.
void BM_SoftwareRendererAirportFrame(benchmark::State& state) {
    LaunchAirport();
    Loop().RunFrames(60, FRAME);
    engine::SoftwareRenderer renderer;
    engine::SceneView view(renderer);
    for (auto _ : state) {
        view.Render();
    }
}
BENCHMARK(BM_SoftwareRendererAirportFrame)->Unit(benchmark::kMillisecond);

void BM_ControllerStepBusyAirport(benchmark::State& state) {
    game::Controller& airport = LaunchBusyAirport();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % QUEUE_TOP_UP_FRAMES == 0) {
            state.PauseTiming();
            bench::FillQueues(airport);
            state.ResumeTiming();
        }
        Loop().RunFrames(1, FRAME);
    }
    bench::CountBusyAirport(state, airport);
}
BENCHMARK(BM_ControllerStepBusyAirport)->Unit(benchmark::kMicrosecond);

// A save as the autosave makes it while the game runs, in one batch, on the busy airport (every
// line open, so every key there is): the balance and experience have moved since the last one,
// the rest has not.
void BM_SaveGame(benchmark::State& state) {
    game::Controller& airport = LaunchBusyAirport();
    airport.SaveGame();
    for (auto _ : state) {
        airport.AddMoney(37, 0);
        airport.SaveGame();
    }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::RunBenchmarks(argc, argv);
    if (status != 0) {
        return status;
    }
    std::filesystem::remove_all(DataDirectory());
    return 0;
}
