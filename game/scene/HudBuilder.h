#pragma once

namespace engine {
class Transform;
}

namespace game {

struct ControllerViews;

// Builds the overlay on top of the airport: the balance with its coin, the level and its
// progress, the passenger counter, the port button, the boost timers and offers and the tutorial
// pointers. Fills the views it made. `lineZero` is the first line view, where two tutorial
// pointers sit.
class HudBuilder {
public:
    static void Build(ControllerViews& views, engine::Transform& lineZero);
};

}  // namespace game
