#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Controller;

// One aircraft of a line. Local positions are in the units of the scrolling content: it lands
// from its start point towards x 252 while it shrinks, turns about the line's turning point,
// taxis to the gate at x 380, takes two passengers on board, takes off and pays its fare once it
// has left at x 1400.
class Plane : public engine::ComponentOf<Plane> {
public:
    static constexpr float LANDED_X = 252.0f;
    static constexpr float GATE_X = 380.0f;
    static constexpr float TAKE_OFF_X = 400.0f;
    static constexpr float DEPARTED_X = 1400.0f;
    static constexpr float AWAY_X = 1800.0f;
    static constexpr int SEATS = 2;

    Controller* main = nullptr;
    int line = 0;
    float speed = 160.0f;
    // Landing factor; 1 from touchdown on.
    float startSpeed = 2.0f;
    int vip = 0;
    int load = 0;
    bool isLand = true;
    engine::Transform* target = nullptr;
    int nextPlaneIndex = 0;
    int stopDistance = 100;
    engine::GameObject* shadow = nullptr;

    // 0.5 on a new line up to 1.5 at level 30.
    float SpeedMult() const;

protected:
    void Start() override;
    void Update() override;

private:
    void CreateShadow();
    engine::Routine SmokeTrail();
    void Land(float dt);
    void Depart();
    void Taxi(float dt);
    void WaitAtGate();
    void ShowWhenBelowSky();
    bool MovesThisFrame() const;
    void MoveShadowY(float delta, float min);

    engine::SpriteRenderer* _look = nullptr;
    engine::SpriteRenderer* _shadowLook = nullptr;
};

}  // namespace game
