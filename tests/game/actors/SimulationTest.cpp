/*
 * Runs the airport frame by frame and checks how planes, figures, queues and buses act on each
 * other. Most tests launch the game, stop the buses so that no passengers arrive unasked, and then
 * set up one situation through the controller's editable state. Boarding passes through a flag on
 * the line: raising it stands for a figure stepping aboard, and the plane takes it down in the
 * next frame as it adds to its load. Saved preferences and remote settings are written before the
 * launch, while changes to a running game take effect only once frames have run.
 */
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

// Counted in frames, 60 seconds of 60 frames; it bounds the waits so that a stalled game fails
// instead of hanging.
constexpr int MINUTE = 3600;

class SimulationTest : public AirportFixture {
protected:
    // Gives null for a line without planes, so callers check the result before they use it. The
    // pointer is good only until that plane departs and is destroyed.
    Plane* FirstPlane(const Controller& controller, int line) {
        return controller.Line(line).planes.empty() ? nullptr : controller.Line(line).planes.front();
    }
};

TEST_F(SimulationTest, PlaneLeavesAfterExactlyTwoBoardingsAndPaysItsFare) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the launch can read it.
    std::ofstream(DataDirectory() / "remote_config.json") << R"({"MONEY_MULT": "1.25"})";
    Controller& airport = Launch();
    StopBuses(airport);
    ASSERT_TRUE(RunUntil([&] { return airport.Line(0).planeAtGate; }, MINUTE));
    Plane* plane = FirstPlane(airport, 0);
    ASSERT_NE(plane, nullptr);

    airport.EditLine(0).figureBoarded = true;
    RunFrames(1);
    EXPECT_EQ(plane->load, 1);
    EXPECT_FALSE(airport.Line(0).figureBoarded);
    // Two seconds with one figure aboard show that the plane does not leave half full.
    RunFrames(120);
    EXPECT_FLOAT_EQ(plane->GetTransform()->LocalPosition().x, Plane::GATE_X);
    EXPECT_TRUE(airport.Line(0).planeAtGate);

    airport.EditLine(0).figureBoarded = true;
    RunFrames(1);
    EXPECT_EQ(plane->load, 2);
    // The plane is destroyed at the end of its flight, which empties the weak reference; the plain
    // pointer must not be used after that.
    const engine::WeakRef<Plane> leaving = plane;
    ASSERT_TRUE(RunUntil([&] { return !leaving; }, MINUTE));
    // truncate(1.25 x (10 x 2)) = 25, with no VIP aboard.
    EXPECT_EQ(airport.money[0], 25);
    EXPECT_FALSE(airport.Line(0).planeAtGate);
}

TEST_F(SimulationTest, AFigureCaughtBoardingByAPauseBoardsOnceTheGameGoesOn) {
    Controller& airport = Launch();
    StopBuses(airport);
    ASSERT_TRUE(RunUntil([&] { return airport.Line(0).planeAtGate; }, MINUTE));
    Plane* plane = FirstPlane(airport, 0);
    const engine::WeakRef<Passenger> figure = &HallFigure(airport);
    const float headY = airport.QueueHead(0).y;
    // A target below the head of the queue means the figure has been sent on to the plane. The
    // check on the reference keeps the condition from reading a figure that is already gone.
    ASSERT_TRUE(RunUntil([&] { return figure && figure->target.y < headY; }, MINUTE))
        << "the figure never walks to the plane";

    // An advertisement holds the game at time scale 0 for a few seconds.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        // Set again before each frame, so a scale the game itself sets during a frame cannot end
        // the pause early.
        engine::Time::SetTimeScale(0.0f);
        RunFrames(1);
    }
    ASSERT_TRUE(RunUntil([&] { return !figure; }, 60));
    // The figure's disappearance and the plane's count may fall in different frames, so the plane
    // gets one more. A load of exactly 1 shows that the pause neither lost the boarding nor
    // doubled it.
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

    ASSERT_EQ(airport.Line(0).queue.size(), 15u);
    const float head = airport.lineViews[0].linesPos->Position().y;
    for (int place = 0; place < 15; ++place) {
        const Passenger* figure = airport.Line(0).queue[place];
        // Places count from 0, so 0 to 11 stand in line and 12 to 14 wait above its head. All
        // fifteen belong to the queue, though the counter shows only the twelve.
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
            while (!airport.Line(line).queue.empty()) {
                // Leaving shortens the queue, so the front is read afresh on each pass. The
                // figures removed are no longer looking for a line and do not come back to disturb
                // the next case.
                airport.EditLine(line).queue.Leave(*airport.Line(line).queue.front());
            }
            for (int i = 0; i < entry.queued[line]; ++i) {
                Passenger& waiting = HallFigure(airport);
                // Marked as settled by hand; otherwise these figures would choose a line
                // themselves once frames run and upset the lengths the case asks for.
                waiting.isLookingForLine = false;
                waiting.line = line;
                airport.JoinQueue(line, waiting);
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
            const bool anyLeaving = airport.Bus(0).leaving || airport.Bus(1).leaving || airport.Bus(2).leaving;
            // Looks for the third bus standing at its stop with nobody aboard while the first
            // still has passengers. Until it has parked, its x is still changing and could not be
            // compared with 2.
            if (!anyLeaving && airport.Bus(2).unloading && !airport.Bus(2).parking && airport.Bus(2).aboard == 0 &&
                airport.Bus(0).aboard > 0) {
                sawEmptyBusWaiting = true;
                EXPECT_FLOAT_EQ(airport.views.buses[2]->Position().x, 2.0f);
            }
            return anyLeaving;
        },
        MINUTE));
    // Without this the test would also pass if no bus ever had to wait for another.
    EXPECT_TRUE(sawEmptyBusWaiting);
    EXPECT_EQ(PerBus(airport, &BusState::aboard), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(PerBus(airport, &BusState::leaving), (std::array<bool, 3>{true, true, true}));
    for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
        EXPECT_TRUE(airport.Bus(bus).figures.empty());
    }
}

TEST_F(SimulationTest, TimeScaleSpeedsUpTheBusesButNotTheClouds) {
    Controller& airport = Launch();
    engine::Transform* bus = airport.views.buses[0];
    engine::Transform* cloud = engine::SceneManager::FindComponent<Cloud>()->GetTransform();
    // The bus drives towards smaller x and the cloud drifts towards larger x, so the two
    // differences are taken in opposite order and both come out positive.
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
    // The boost needs a frame to reach the time scale; the movement is measured in the one after
    // it.
    RunFrames(1);
    const auto [busAtTwo, cloudAtTwo] = movedInOneFrame();
    // Both measurements count only while the bus is still driving in; a bus at its stop would not
    // move at either scale.
    ASSERT_TRUE(airport.Bus(0).parking);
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
    std::size_t before = airport.Line(0).planes.size();
    for (int frame = 0; frame < 3 * MINUTE; ++frame) {
        // Keep the plane at the gate boarding.
        airport.EditLine(0).figureBoarded = airport.Line(0).planeAtGate;
        RunFrames(1);
        const std::size_t now = airport.Line(0).planes.size();
        ASSERT_LE(now, 2u) << "frame " << frame;
        // With no planes before, before - 1 wraps round to the largest value and matches nothing,
        // so only a real departure counts.
        if (now == before - 1) {
            RunFrames(1);
            EXPECT_EQ(airport.Line(0).planes.size(), 2u) << "a departed plane comes back in the next frame";
            ++replaced;
        }
        before = airport.Line(0).planes.size();
    }
    EXPECT_GT(replaced, 0);
    EXPECT_GT(airport.money[0] + airport.money[1], 0);
}

TEST_F(SimulationTest, TheLeadPlaneFliesOnWhenThePlaneBehindCatchesUp) {
    Controller& airport = Launch();
    StopBuses(airport);
    // A second plane, as a purchase brings, comes in while the first is still on its landing run
    // and closes on it once the first has touched down and slowed.
    airport.EditLine(0).planesCount = 2;
    ASSERT_TRUE(RunUntil([&] { return airport.Line(0).planes.size() == 2; }, MINUTE));
    int departed = 0;
    std::size_t before = 2;
    for (int frame = 0; frame < 2 * MINUTE && departed < 2; ++frame) {
        airport.EditLine(0).figureBoarded = airport.Line(0).planeAtGate;
        RunFrames(1);
        // A departed plane is replaced in the following frame, not in the same one, so each
        // departure shows up as a drop in the count.
        if (airport.Line(0).planes.size() < before) {
            ++departed;
        }
        before = airport.Line(0).planes.size();
    }
    EXPECT_EQ(departed, 2) << "the planes of the line stand still";
}

}  // namespace
}  // namespace game
