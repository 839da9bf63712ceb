// The airport's per-frame step at its busiest: every line open with all its planes flying and a
// full queue at every gate, headless with a fixed step; and one save of that airport.

#include "game/actors/Passenger.h"
#include "game/controller/Controller.h"
#include "game/scene/AirportScene.h"
#include "game/scene/LineCatalogue.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int QUEUE_TOP_UP_FRAMES = 60;

void FillQueues(game::Controller& airport) {
    for (int line = 0; line < airport.linesUnlocked; ++line) {
        while (airport.lines[line].size() < static_cast<std::size_t>(game::Controller::QUEUE_PLACES + 2)) {
            game::Passenger* figure = game::Passenger::CreateInHall(airport, false);
            figure->isLookingForLine = false;
            figure->line = line;
            airport.lines[line].Join(*figure);
        }
    }
}

void BM_ControllerStepBusyAirport(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("skyport-game-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Application::SetDataDirectory(data);
    engine::Log::SetConsoleEnabled(false);
    engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");

    const int lineCount = static_cast<int>(game::LineCatalogue::Lines().size());
    engine::Preferences::SetInt("linesUnlocked", lineCount);
    for (int line = 0; line < lineCount; ++line) {
        engine::Preferences::SetInt("linePlanesCount" + std::to_string(line), game::Controller::MAX_PLANES);
    }
    game::AirportScene::Register();
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    engine::FrameLoop loop;
    loop.RunFrames(1, FRAME);
    game::Controller& airport = *game::Controller::Instance();
    FillQueues(airport);
    loop.RunFrames(600, FRAME);

    int frame = 0;
    for (auto _ : state) {
        if (++frame % QUEUE_TOP_UP_FRAMES == 0) {
            state.PauseTiming();
            FillQueues(airport);
            state.ResumeTiming();
        }
        loop.RunFrames(1, FRAME);
    }
    int planes = 0;
    int queued = 0;
    for (int line = 0; line < airport.linesUnlocked; ++line) {
        planes += static_cast<int>(airport.linesPlanes[line].size());
        queued += static_cast<int>(airport.lines[line].size());
    }
    state.counters["lines"] = airport.linesUnlocked;
    state.counters["planes"] = planes;
    state.counters["queued"] = queued;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ControllerStepBusyAirport)->Unit(benchmark::kMicrosecond);

// A save as the autosave makes it while the game runs: the balance and experience have moved
// since the last one, the rest has not.
void BM_SaveGame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("skyport-save-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Application::SetDataDirectory(data);
    engine::Log::SetConsoleEnabled(false);
    const int lineCount = static_cast<int>(game::LineCatalogue::Lines().size());
    engine::Preferences::SetInt("linesUnlocked", lineCount);
    game::AirportScene::Register();
    engine::SceneManager::LoadScene(std::string(game::AirportScene::NAME));
    engine::FrameLoop loop;
    loop.RunFrames(1, FRAME);
    game::Controller& airport = *game::Controller::Instance();
    airport.SaveGame();
    for (auto _ : state) {
        airport.AddMoney(37, 0);
        airport.SaveGame();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
