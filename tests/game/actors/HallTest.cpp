/*
 * Runs the airport frame by frame and checks that no figure is lost between the buses, the hall,
 * the queues and the planes. The first test overloads the hall for ten minutes of frames, tallying
 * figures as they leave buses and board planes, and at the end both sides must add up. The second
 * test places figures by hand and checks that a queue closes up correctly when one boards from its
 * middle.
 */
#include "tests/game/AirportFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::AirportFixture;

// Counted in frames, the unit in which the tests run the airport.
constexpr int MINUTE = 3600;

// Counts the figures the planes of every line take on board, departed planes included.
class BoardingCount {
public:
    // Refreshes the load of each plane still alive, moves the last load seen of a vanished plane
    // into the departed total, then starts tracking new planes. It has to run on each frame,
    // because figures that board after the last look at a plane are missed once it is gone.
    void Observe(const Controller& airport) {
        for (auto tracked = _planes.begin(); tracked != _planes.end();) {
            if (const Plane* plane = tracked->plane.Get()) {
                tracked->load = plane->load;
                ++tracked;
            } else {
                _departed += tracked->load;
                // erase returns the next element, so this branch must not advance the iterator as
                // well.
                tracked = _planes.erase(tracked);
            }
        }
        for (int line = 0; line < airport.LineCount(); ++line) {
            for (Plane* plane : airport.Line(line).planes) {
                // A plane stays in its line for many frames, so it is added just once; a second
                // entry would count its load twice.
                if (std::none_of(_planes.begin(), _planes.end(), [&](const Tracked& t) { return t.plane == plane; })) {
                    _planes.push_back({plane, plane->load});
                }
            }
        }
    }

    // Adds up what the last Observe saw and does not look at the planes itself, so Observe has to
    // come first.
    int Boarded() const {
        int aboard = _departed;
        for (const Tracked& tracked : _planes) {
            aboard += tracked.load;
        }
        return aboard;
    }

private:
    struct Tracked {
        // The tracker must outlive the planes, and a weak reference lets it notice that one is
        // gone without touching it.
        engine::WeakRef<Plane> plane;
        int load = 0;
    };
    std::vector<Tracked> _planes;
    int _departed = 0;
};

int Aboard(const Controller& airport) {
    int aboard = 0;
    for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
        aboard += std::min(airport.Bus(bus).aboard, static_cast<int>(airport.Bus(bus).figures.size()));
    }
    return aboard;
}

using HallTest = AirportFixture;

TEST_F(HallTest, BusesFarFasterThanThePlanesFillTheHallUpToItsCapacityAndLoseNoFigure) {
    for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
        engine::Preferences::SetInt("maxBus" + std::to_string(bus), Controller::MAX_BUS_SEATS);
        engine::Preferences::SetInt("busCount" + std::to_string(bus), Controller::MAX_BUS_SEATS);
    }
    Controller& airport = Launch();
    // A convoy every second or so against one plane that takes two figures every few seconds.
    airport.busSpeed = 0.3f;
    const int seats = Controller::BUS_TOTAL * Controller::MAX_BUS_SEATS;
    ASSERT_EQ(airport.HallCapacity(), Controller::LINE_PLACES + Controller::HALL_STANDING_ROOM);

    BoardingCount boarding;
    int letOff = 0;
    int framesAtCapacity = 0;
    for (int frame = 0; frame < 10 * MINUTE; ++frame) {
        const auto countsBefore = PerBus(airport, &BusState::aboard);
        boarding.Observe(airport);
        RunFrames(1);
        for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
            // A bus whose count falls from 8 to 6 has let off two. A count that rises means new
            // figures got on, which the maximum with 0 ignores.
            letOff += std::max(0, countsBefore[bus] - airport.Bus(bus).aboard);
        }
        ASSERT_LE(airport.FiguresOffBus(), airport.HallCapacity()) << "frame " << frame;
        // A full hall with figures still on a bus is the state in which buses have to wait.
        if (airport.FiguresOffBus() == airport.HallCapacity() && Aboard(airport) > 0) {
            ++framesAtCapacity;
        }
        if (frame % 60 == 0) {
            const auto alive = static_cast<int>(engine::SceneManager::FindComponents<Passenger>().size());
            ASSERT_LE(alive, airport.HallCapacity() + seats) << "frame " << frame;
            // Two independent counts of the same figures: those found in the scene less those on
            // buses, against the airport's own tally. A figure destroyed or left over by mistake
            // would set them apart.
            ASSERT_EQ(alive - Aboard(airport), airport.FiguresOffBus()) << "frame " << frame;
        }
    }
    // The loop observes before it runs a frame, so whatever boarded during the last one is still
    // to be counted.
    boarding.Observe(airport);
    // Makes sure the hall really was full for more than a tenth of the run; otherwise the capacity
    // checks would have passed without being put to the test.
    EXPECT_GT(framesAtCapacity, MINUTE) << "the buses never had to wait for room";
    EXPECT_GT(boarding.Boarded(), 20);

    // Every figure let off a bus has boarded a plane or is still on its way to a queue or in one.
    int waiting = 0;
    for (const Passenger* figure : engine::SceneManager::FindComponents<Passenger>()) {
        // Still sitting in a bus, so it has not been let off and does not belong to the sum below.
        if (figure->inBus && figure->GetGameObject()->Parent() != nullptr) {
            continue;
        }
        ++waiting;
        if (figure->isTerminal && !figure->isLookingForLine) {
            EXPECT_GE(figure->PlaceInQueue(), 0) << "a figure in the hall stands in no queue";
        }
    }
    EXPECT_EQ(letOff, boarding.Boarded() + waiting);
}

TEST_F(HallTest, AFigureThatBoardsFromBehindTheHeadIsTheOneThatLeavesTheQueue) {
    Controller& airport = Launch();
    StopBuses(airport);
    ASSERT_TRUE(RunUntil([&] { return airport.Line(0).planeAtGate; }, MINUTE));
    for (int i = 0; i < 3; ++i) {
        HallFigure(airport);
    }
    RunFrames(1);
    const PassengerQueue& queue = airport.Line(0).queue;
    ASSERT_EQ(queue.size(), 3u);
    Passenger* head = queue[0];
    Passenger* last = queue[2];
    // The figure that boards is destroyed, so it is held by a weak reference whose emptiness ends
    // the wait below. The other two stay in the queue and can be plain pointers.
    const engine::WeakRef<Passenger> boarding = queue[1];

    // The second figure is at the gate first.
    const engine::Vector3 gate = airport.QueueHead(0);
    // Position and target are both set to the gate, so the figure has no way left to walk and is
    // ready before the head of the queue.
    boarding->GetTransform()->SetPosition(gate);
    boarding->target = gate;
    boarding->inLine = true;
    const Plane* plane = airport.Line(0).planes.front();
    ASSERT_TRUE(RunUntil([&] { return !boarding; }, MINUTE));
    RunFrames(1);

    ASSERT_EQ(queue.size(), 2u);
    // Taking the front of the queue off instead of the figure that boarded would remove the head,
    // who is still standing there. The head keeps place 0 and the last figure moves up from 2 to
    // 1.
    EXPECT_EQ(queue[0], head);
    EXPECT_EQ(queue[1], last);
    EXPECT_EQ(head->PlaceInQueue(), 0);
    EXPECT_EQ(last->PlaceInQueue(), 1);
    EXPECT_EQ(plane->load, 1);
}

}  // namespace
}  // namespace game
