#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

class Controller;
class PassengerQueue;

// One passenger figure: it rides a bus, walks from the kerb into the terminal, reappears in the
// hall, picks the shortest queue, waits its turn and boards the plane at the gate.
class Passenger : public engine::ComponentOf<Passenger> {
public:
    // Figures beyond this index of a long queue wait in the hall.
    static constexpr int LAST_PLACE = 12;

    // A figure just come into the terminal hall from the kerb: it appears in the scrolling content
    // at the terminal's spawn point, shifted sideways at random, and looks for a queue. Null when the scene lacks the
    // passenger template, the spawn point or the scrolling content.
    static Passenger* CreateInHall(Controller& main, bool vip);

    Passenger() = default;
    Passenger(const Passenger&) = default;
    ~Passenger() override;

    std::vector<engine::Sprite> passSprite;
    std::optional<engine::Sprite> vipSp;
    bool vip = false;

    Controller* main = nullptr;
    float speed = 6.0f;
    // The world position the figure walks to.
    engine::Vector3 target;
    // A figure aboard a bus does not move.
    bool inBus = true;
    bool isTerminal = false;
    bool isLookingForLine = false;
    bool inLine = false;
    int line = 0;
    int pos = 0;
    // The x and the height above the queue head of the figure's waiting spot in the hall.
    float k = 0.0f;
    float ky = 0.0f;

    // The figure's index in its line's queue, -1 while it stands in none.
    int PlaceInQueue() const { return _queuePlace.place; }

protected:
    void Start() override;
    void Update() override;

private:
    // The routines take the figure's world position after this frame's walk and may change it.
    void Forecourt(engine::Vector3& at);
    void Terminal(const engine::Vector3& at);
    void EnterTerminal();
    void Board(const engine::Vector3& at, const engine::Vector3& head);

    friend class PassengerQueue;
    // Kept by the queue the figure stands in. A copy of a figure stands in no queue.
    struct QueuePlace {
        PassengerQueue* queue = nullptr;
        int place = -1;

        QueuePlace() = default;
        QueuePlace(const QueuePlace&) {}
        QueuePlace& operator=(const QueuePlace&) = default;
    };

    engine::SpriteRenderer* _look = nullptr;
    QueuePlace _queuePlace;
};

}  // namespace game
