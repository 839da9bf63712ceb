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

float StopX(int bus) { return 0.2f + 0.9f * static_cast<float>(bus); }

}  // namespace

void Controller::BusCycle(int bus) {
    if (views.buses[bus] == nullptr) {
        return;
    }
    if (busUnlocked[bus]) {
        BoardBus(bus);
    }
    if (busPark[bus]) {
        ParkBus(bus);
    } else if (busUnload[bus]) {
        UnloadBus(bus);
    } else if (busLeave[bus]) {
        LeaveBus(bus);
    }
}

void Controller::BoardBus(int bus) {
    engine::Transform* transform = views.buses[bus];
    // A bus that waits for the one before it keeps boarding; its figures get on once.
    if (groups[bus].empty() && prefabs.passenger != nullptr) {
        const engine::Vector3 at = transform->Position();
        for (int seat = 1; seat <= busCount[bus]; ++seat) {
            engine::GameObject* figure = engine::Object::Instantiate(*prefabs.passenger, transform);
            figure->GetTransform()->SetPosition(
                {at.x - 0.5f * busWidth + busWidth / static_cast<float>(busMax[bus]) * static_cast<float>(seat), at.y, 0.0f});
            groups[bus].push_back(figure->GetComponent<Passenger>());
        }
    }
    if (bus == 0 || busPark[bus - 1]) {
        busUnlocked[bus] = false;
        busPark[bus] = true;
    }
}

void Controller::ParkBus(int bus) {
    engine::Transform* transform = views.buses[bus];
    engine::Vector3 at = transform->Position();
    const float stop = StopX(bus);
    if (at.x > stop) {
        at.x -= busSpeed * engine::Time::TimeScale() * static_cast<float>(gameSpeed);
    }
    if (at.x <= stop) {
        at.x = stop;
        busPark[bus] = false;
        busUnload[bus] = true;
    }
    transform->SetPosition(at);
}

void Controller::UnloadBus(int bus) {
    engine::Transform* transform = views.buses[bus];
    // While the hall is full the bus waits at its stop with its figures aboard.
    if (busCount[bus] > 0 && figuresOffBus < HallCapacity()) {
        --busCount[bus];
        if (busCount[bus] < static_cast<int>(groups[bus].size())) {
            if (Passenger* figure = groups[bus][busCount[bus]]) {
                ++figuresOffBus;
                const engine::Vector3 at = transform->Position();
                figure->GetGameObject()->SetParent(nullptr);
                figure->GetTransform()->SetPosition(
                    {at.x - 0.5f * busWidth + busWidth / static_cast<float>(busMax[bus]) * static_cast<float>(busCount[bus]),
                     at.y - UNLOAD_DROP, ROAD_Z});
            }
        }
    }
    for (int other = 0; other < BUS_TOTAL; ++other) {
        if (busCount[other] > 0) {
            return;
        }
    }
    for (int each = 0; each < BUS_TOTAL; ++each) {
        for (Passenger* released : groups[each]) {
            released->inBus = false;
        }
        groups[each].clear();
        busPark[each] = false;
        busUnload[each] = false;
        busLeave[each] = true;
    }
}

void Controller::LeaveBus(int bus) {
    engine::Transform* transform = views.buses[bus];
    engine::Vector3 at = transform->Position();
    at.x -= busSpeed * engine::Time::TimeScale() * static_cast<float>(gameSpeed);
    if (at.x <= LEAVE_X) {
        at = {4.0f + 0.5f * static_cast<float>(bus), GameRandom::RangeInclusive(0, 1) == 0 ? 1.92f : 1.8f, ROAD_Z};
        busCount[bus] = busMax[bus];
        busUnlocked[bus] = true;
        busPark[bus] = true;
        busLeave[bus] = false;
    }
    transform->SetPosition(at);
}

}  // namespace game
