/*
 * Moves the convoy of buses through a repeating round, one small step per call of BusCycle. A bus
 * fills with figures, drives left to its stop, lets the figures out one at a time and waits there
 * until the whole convoy is empty; then all buses leave together and each starts over on the
 * right. The phase flags in _buses carry the state between calls, and the shared _figuresOffBus
 * holds unloading back when the hall is full.
 */
#include "game/controller/Controller.h"

#include "game/actors/Passenger.h"
#include "game/controller/GameRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {

constexpr float LEAVE_X = -2.0f;
constexpr float UNLOAD_DROP = 0.15f;
constexpr float ROAD_Z = -3.0f;

// Stops lie 0.9 apart: 0.2, 1.1, 2.0 and so on, with the first bus furthest left.
float StopX(int bus) { return 0.2f + 0.9f * static_cast<float>(bus); }

}  // namespace

void Controller::BusCycle(int bus) {
    if (views.buses[bus] == nullptr) {
        return;
    }
    // A reference, so flags changed by BoardBus already count in the tests below during the same
    // call.
    const BusState& state = _buses[bus];
    if (state.boarding) {
        BoardBus(bus);
    }
    if (state.parking) {
        ParkBus(bus);
    } else if (state.unloading) {
        UnloadBus(bus);
    } else if (state.leaving) {
        LeaveBus(bus);
    }
}

void Controller::BoardBus(int bus) {
    BusState& state = _buses[bus];
    engine::Transform* transform = views.buses[bus];
    // A bus that waits for the one before it keeps boarding; its figures get on once.
    if (state.figures.empty() && prefabs.passenger != nullptr) {
        const engine::Vector3 at = transform->Position();
        for (int seat = 1; seat <= state.aboard; ++seat) {
            engine::GameObject* figure = engine::Object::Instantiate(*prefabs.passenger, transform);
            // Seats spread evenly over the width: with four seats, the first sits a quarter width
            // left of the middle and the fourth at the right end.
            figure->GetTransform()->SetPosition(
                {at.x - 0.5f * busWidth + busWidth / static_cast<float>(state.seats) * static_cast<float>(seat), at.y, 0.0f});
            state.figures.push_back(figure->GetComponent<Passenger>());
        }
    }
    if (bus == 0 || _buses[bus - 1].parking) {
        state.boarding = false;
        state.parking = true;
    }
}

void Controller::ParkBus(int bus) {
    BusState& state = _buses[bus];
    engine::Transform* transform = views.buses[bus];
    engine::Vector3 at = transform->Position();
    const float stop = StopX(bus);
    if (at.x > stop) {
        // The step depends on the speeds and the time scale, not on the frame's duration, so the
        // distance covered follows the number of calls.
        at.x -= busSpeed * engine::Time::TimeScale() * static_cast<float>(gameSpeed);
    }
    if (at.x <= stop) {
        // Puts a bus that stepped past its stop exactly on it.
        at.x = stop;
        state.parking = false;
        state.unloading = true;
    }
    transform->SetPosition(at);
}

void Controller::UnloadBus(int bus) {
    BusState& state = _buses[bus];
    engine::Transform* transform = views.buses[bus];
    // While the hall is full the bus waits at its stop with its figures aboard.
    if (state.aboard > 0 && _figuresOffBus < HallCapacity()) {
        // Lowered first, so the count is also the index of the figure to let out: from 4 it
        // becomes 3, the last in the list. It falls even when there are no figures, so the convoy
        // still gets away.
        --state.aboard;
        if (state.aboard < static_cast<int>(state.figures.size())) {
            if (Passenger* figure = state.figures[state.aboard]) {
                ++_figuresOffBus;
                const engine::Vector3 at = transform->Position();
                // Detached from the bus, so the figure no longer moves along with it.
                figure->GetGameObject()->SetParent(nullptr);
                figure->GetTransform()->SetPosition(
                    {at.x - 0.5f * busWidth + busWidth / static_cast<float>(state.seats) * static_cast<float>(state.aboard),
                     at.y - UNLOAD_DROP, ROAD_Z});
            }
        }
    }
    // One figure left on any bus holds the whole convoy.
    for (int other = 0; other < BUS_TOTAL; ++other) {
        if (_buses[other].aboard > 0) {
            return;
        }
    }
    for (int each = 0; each < BUS_TOTAL; ++each) {
        for (Passenger* released : _buses[each].figures) {
            // Figures already standing outside keep inBus set until this point, so all are
            // released at once.
            released->inBus = false;
        }
        _buses[each].figures.clear();
        _buses[each].parking = false;
        _buses[each].unloading = false;
        _buses[each].leaving = true;
    }
}

void Controller::LeaveBus(int bus) {
    BusState& state = _buses[bus];
    engine::Transform* transform = views.buses[bus];
    engine::Vector3 at = transform->Position();
    at.x -= busSpeed * engine::Time::TimeScale() * static_cast<float>(gameSpeed);
    if (at.x <= LEAVE_X) {
        // Back to the start at x 4.0, 4.5, 5.0 and so on by bus, at one of two heights picked at
        // random.
        at = {4.0f + 0.5f * static_cast<float>(bus), GameRandom::RangeInclusive(0, 1) == 0 ? 1.92f : 1.8f, ROAD_Z};
        // With the seats full and the flags reset, the next BusCycle begins a new round; the
        // figure list was emptied on release, so BoardBus fills it again.
        state.aboard = state.seats;
        state.boarding = true;
        state.parking = true;
        state.leaving = false;
    }
    transform->SetPosition(at);
}

}  // namespace game
