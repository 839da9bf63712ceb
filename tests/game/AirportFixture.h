#pragma once

#include "game/actors/Passenger.h"
#include "game/actors/Plane.h"
#include "game/controller/Controller.h"
#include "game/controller/SaveClocks.h"
#include "game/scene/AirportScene.h"

#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Background.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace game::testing {

// Where the airport tests' wall clock stands: 2026-12-01 00:00:00 UTC.
inline constexpr std::chrono::system_clock::time_point WALL_CLOCK_TIME{std::chrono::seconds(1796083200)};

// The airport scene run headless with a fixed step, on a data directory of its own, with the
// saves' clocks standing still: no autosave and no time away unless a test moves them.
class AirportFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _dataDirectory = std::filesystem::temp_directory_path() /
                         ("skyport-game-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dataDirectory);
        std::filesystem::create_directories(_dataDirectory);
        engine::Application::SetDataDirectory(_dataDirectory);
        engine::Settings::Set(services::GameAnalyticsRemoteConfig::DELAY_SETTING, "0");
        engine::Log::SetConsoleEnabled(false);
        SaveClocks::Set([] { return WALL_CLOCK_TIME; }, _steadyClock);
    }

    void TearDown() override {
        SaveClocks::Set([] { return std::chrono::system_clock::now(); }, engine::Clock::System());
        std::filesystem::remove_all(_dataDirectory);
    }

    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }

    // Builds the scene (again) and runs its first frame, in which the controller starts.
    Controller& Launch() {
        AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
        RunFrames(1);
        return *Controller::Instance();
    }

    void RunFrames(int count) { _loop.RunFrames(count, FRAME); }

    // Runs frames until done() holds; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            RunFrames(1);
        }
        return done();
    }

    // Stops the buses, so no figure arrives but the ones a test makes.
    static void StopBuses(Controller& controller) { controller.views.buses = {}; }

    // Removes a line's planes and lets no new one come.
    static void GroundPlanes(Controller& controller, int line) {
        LineState& state = controller.EditLine(line);
        for (const auto& plane : state.planes) {
            engine::Object::DestroyImmediate(plane->GetGameObject());
        }
        state.planes.clear();
        state.planesCount = 0;
    }

    // One field of every bus, to compare or set the three at once.
    template <typename Field>
    static std::array<Field, Controller::BUS_TOTAL> PerBus(const Controller& controller, Field BusState::*field) {
        std::array<Field, Controller::BUS_TOTAL> values{};
        for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
            values[bus] = controller.Bus(bus).*field;
        }
        return values;
    }
    template <typename Field>
    static void SetPerBus(Controller& controller, Field BusState::*field,
                          const std::array<Field, Controller::BUS_TOTAL>& values) {
        for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
            controller.EditBus(bus).*field = values[bus];
        }
    }

    // A figure that has just come into the hall.
    static Passenger& HallFigure(Controller& controller) { return *Passenger::CreateInHall(controller, false); }

private:
    std::filesystem::path _dataDirectory;
    engine::FrameLoop _loop;
    engine::ManualClock _steadyClock;
};

}  // namespace game::testing
