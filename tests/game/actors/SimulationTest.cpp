#include "tests/game/AirportFixture.h"

#include "game/actors/Cloud.h"
#include "game/actors/Plane.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace game {
namespace {

using testing::AirportFixture;

constexpr int MINUTE = 3600;

class SimulationTest : public AirportFixture {
protected:
    Plane* FirstPlane(const Controller& controller, int line) {
        return controller.linesPlanes[line].empty() ? nullptr : controller.linesPlanes[line].front();
    }
};

TEST_F(SimulationTest, PlaneLeavesAfterExactlyTwoBoardingsAndPaysItsFare) {
    std::ofstream(DataDirectory() / "remote_config.json") << R"({"MONEY_MULT": "1.25"})";
    Controller& airport = Launch();
    StopBuses(airport);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(airport.planeLoad[0]); }, MINUTE));
    Plane* plane = FirstPlane(airport, 0);
    ASSERT_NE(plane, nullptr);

    airport.passLoad[0] = true;
    RunFrames(1);
    EXPECT_EQ(plane->load, 1);
    EXPECT_FALSE(airport.passLoad[0]);
    RunFrames(120);
    EXPECT_FLOAT_EQ(plane->GetTransform()->LocalPosition().x, Plane::GATE_X);
    EXPECT_TRUE(airport.planeLoad[0]);

    airport.passLoad[0] = true;
    RunFrames(1);
    EXPECT_EQ(plane->load, 2);
    const engine::WeakRef<Plane> leaving = plane;
    ASSERT_TRUE(RunUntil([&] { return !leaving; }, MINUTE));
    // truncate(1.25 x (10 x 2)) = 25, with no VIP aboard.
    EXPECT_EQ(airport.money[0], 25);
    EXPECT_FALSE(airport.planeLoad[0]);
}

TEST_F(SimulationTest, AFigureCaughtBoardingByAPauseBoardsOnceTheGameGoesOn) {
    Controller& airport = Launch();
    StopBuses(airport);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(airport.planeLoad[0]); }, MINUTE));
    Plane* plane = FirstPlane(airport, 0);
    const engine::WeakRef<Passenger> figure = &HallFigure(airport);
    const float headY = airport.QueueHead(0).y;
    ASSERT_TRUE(RunUntil([&] { return figure && figure->target.y < headY; }, MINUTE))
        << "the figure never walks to the plane";

    // An advertisement holds the game at time scale 0 for a few seconds.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        engine::Time::SetTimeScale(0.0f);
        RunFrames(1);
    }
    ASSERT_TRUE(RunUntil([&] { return !figure; }, 60));
    RunFrames(1);
    EXPECT_EQ(plane->load, 1);
}

TEST_F(SimulationTest, FiguresBeyondTheTwelfthPlaceWaitInTheHall) {
    Controller& airport = Launch();
    StopBuses(airport);
    GroundPlanes(airport, 0);
    std::vector<Passenger*> figures;
    for (int i = 0; i < 15; ++i) {
        figures.push_back(&HallFigure(airport));
    }
    RunFrames(20 * 60);

    ASSERT_EQ(airport.lines[0].size(), 15u);
    const float head = airport.lineViews[0].linesPos->Position().y;
    for (int place = 0; place < 15; ++place) {
        const Passenger* figure = airport.lines[0][place];
        const bool waits = place > Passenger::LAST_PLACE;
        EXPECT_EQ(figure->inLine, !waits) << "place " << place;
        if (waits) {
            EXPECT_GT(figure->GetTransform()->Position().y, head) << "place " << place;
        }
    }
    EXPECT_EQ(airport.lineViews[0].linePeopleCounter->GetText(), "12/12");
}

TEST_F(SimulationTest, NewFigureTakesTheShortestQueueLowestLineOnATie) {
    const struct {
        std::vector<int> queued;
        int chosen;
    } cases[] = {
        {{0, 0, 0}, 0}, {{2, 1, 1}, 1}, {{3, 2, 0}, 2}, {{1, 1, 2}, 0}, {{4, 3, 3}, 1},
    };
    engine::Preferences::SetInt("linesUnlocked", 3);
    Controller& airport = Launch();
    StopBuses(airport);
    for (int line = 0; line < 3; ++line) {
        GroundPlanes(airport, line);
    }
    for (const auto& entry : cases) {
        for (int line = 0; line < 3; ++line) {
            while (!airport.lines[line].empty()) {
                airport.lines[line].Leave(*airport.lines[line].front());
            }
            for (int i = 0; i < entry.queued[line]; ++i) {
                Passenger& waiting = HallFigure(airport);
                waiting.isLookingForLine = false;
                waiting.line = line;
                airport.lines[line].Join(waiting);
            }
        }
        Passenger& arriving = HallFigure(airport);
        RunFrames(2);
        EXPECT_FALSE(arriving.isLookingForLine);
        EXPECT_EQ(arriving.line, entry.chosen) << "queues " << entry.queued[0] << " " << entry.queued[1] << " "
                                               << entry.queued[2];
        EXPECT_EQ(arriving.pos, entry.queued[entry.chosen]);
    }
}

TEST_F(SimulationTest, BusesLeaveTogetherOnlyOnceAllThreeAreEmpty) {
    // The first bus seats the most and is the last to empty.
    engine::Preferences::SetInt("maxBus0", 30);
    engine::Preferences::SetInt("busCount0", 30);
    Controller& airport = Launch();
    bool sawEmptyBusWaiting = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool anyLeaving = airport.busLeave[0] || airport.busLeave[1] || airport.busLeave[2];
            if (!anyLeaving && airport.busUnload[2] && !airport.busPark[2] && airport.busCount[2] == 0 &&
                airport.busCount[0] > 0) {
                sawEmptyBusWaiting = true;
                EXPECT_FLOAT_EQ(airport.views.buses[2]->Position().x, 2.0f);
            }
            return anyLeaving;
        },
        MINUTE));
    EXPECT_TRUE(sawEmptyBusWaiting);
    EXPECT_EQ(airport.busCount, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(airport.busLeave, (std::array<bool, 3>{true, true, true}));
    for (const auto& group : airport.groups) {
        EXPECT_TRUE(group.empty());
    }
}

TEST_F(SimulationTest, TimeScaleSpeedsUpTheBusesButNotTheClouds) {
    Controller& airport = Launch();
    engine::Transform* bus = airport.views.buses[0];
    engine::Transform* cloud = engine::SceneManager::FindComponent<Cloud>()->GetTransform();
    const auto movedInOneFrame = [&] {
        const float busBefore = bus->Position().x;
        const float cloudBefore = cloud->Position().x;
        RunFrames(1);
        return std::pair{busBefore - bus->Position().x, cloud->Position().x - cloudBefore};
    };
    RunFrames(1);
    const auto [busAtOne, cloudAtOne] = movedInOneFrame();
    airport.timeScaleBoost = 2.0f;
    airport.boomTimer = 10.0f;
    RunFrames(1);
    const auto [busAtTwo, cloudAtTwo] = movedInOneFrame();
    ASSERT_TRUE(airport.busPark[0]);
    EXPECT_NEAR(busAtOne, airport.busSpeed, 1e-6f);
    EXPECT_NEAR(busAtTwo, 2.0f * busAtOne, 1e-5f);
    EXPECT_NEAR(cloudAtTwo, cloudAtOne, 1e-6f);
    EXPECT_GT(cloudAtOne, 0.0f);
}

TEST_F(SimulationTest, ALineNeverHoldsMorePlanesThanItsCountAndReplacesADepartedOneAtOnce) {
    engine::Preferences::SetInt("linePlanesCount0", 2);
    engine::Preferences::SetFloat("lineSpeed0", 4.0f);
    Controller& airport = Launch();
    StopBuses(airport);
    int replaced = 0;
    std::size_t before = airport.linesPlanes[0].size();
    for (int frame = 0; frame < 3 * MINUTE; ++frame) {
        // Keep the plane at the gate boarding.
        airport.passLoad[0] = airport.planeLoad[0];
        RunFrames(1);
        const std::size_t now = airport.linesPlanes[0].size();
        ASSERT_LE(now, 2u) << "frame " << frame;
        if (now == before - 1) {
            RunFrames(1);
            EXPECT_EQ(airport.linesPlanes[0].size(), 2u) << "a departed plane comes back in the next frame";
            ++replaced;
        }
        before = airport.linesPlanes[0].size();
    }
    EXPECT_GT(replaced, 0);
    EXPECT_GT(airport.money[0] + airport.money[1], 0);
}

TEST_F(SimulationTest, TheLeadPlaneFliesOnWhenThePlaneBehindCatchesUp) {
    Controller& airport = Launch();
    StopBuses(airport);
    // A second plane, as a purchase brings, comes in while the first is still on its landing run
    // and closes on it once the first has touched down and slowed.
    airport.linePlanesCount[0] = 2;
    ASSERT_TRUE(RunUntil([&] { return airport.linesPlanes[0].size() == 2; }, MINUTE));
    int departed = 0;
    std::size_t before = 2;
    for (int frame = 0; frame < 2 * MINUTE && departed < 2; ++frame) {
        airport.passLoad[0] = airport.planeLoad[0];
        RunFrames(1);
        if (airport.linesPlanes[0].size() < before) {
            ++departed;
        }
        before = airport.linesPlanes[0].size();
    }
    EXPECT_EQ(departed, 2) << "the planes of the line stand still";
}

}  // namespace
}  // namespace game
