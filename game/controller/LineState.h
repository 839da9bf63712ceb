#pragma once

#include "game/actors/PassengerQueue.h"
#include "game/money/MoneyAmount.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Plane;

// One flight line as the controller keeps it. The scene gives the name and the starting figures
// of every line; a saved game replaces the figures of the open ones.
struct LineState {
    std::string name{};
    // 0..MAX_LINE_LEVEL.
    int level = 0;
    // Medals, 0..MAX_PRESTIGE.
    int prestige = 0;
    // At least 1; a running tap burst is included.
    float speed = 1.0f;
    int planesCount = 1;
    // The fare base.
    std::int32_t ticketPrice = 0;
    // A tap burst is running.
    bool speedBoosted = false;
    // The price of the next level.
    MoneyAmount upgradeCost{};
    // Time since the last plane appeared.
    float planeTimer = 0.0f;
    // The figures queued at the gate, head first.
    PassengerQueue queue{};
    // The planes serving the line, the lead one first. A plane leaves this list before it goes away.
    std::vector<Plane*> planes{};
    // The handshake at the gate: a plane stands there, and a figure has boarded it since the plane
    // last counted one.
    bool planeAtGate = false;
    bool figureBoarded = false;
};

}  // namespace game
