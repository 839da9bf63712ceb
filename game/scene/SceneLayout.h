#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

// Where the airport's parts sit. The playfield is WORLD_SIZE centred on the origin; the camera fit
// shows its full width with its top edge at the top of the screen, so a 9:16 portrait phone sees
// all of it (x -2.8125..2.8125, y -5..5) and a taller one sees further down the line list. The
// top band (above SKY_FLOOR_Y) holds the sky, the road with the bus stops at x 0.2, 1.1 and 2.0
// and the terminal with its door at x -1. Below it scrolls the list of line views, in content
// units of LINE_UNIT world units: the content's left edge is the screen's, so the plane
// thresholds (landed at 252, gate at 380, gone at 1400) fall on the runway, at the gate below
// the queue head and past the right edge.
class SceneLayout {
public:
    static constexpr engine::Vector2 WORLD_SIZE{5.625f, 10.0f};
    static constexpr float TOP_Y = WORLD_SIZE.y * 0.5f;
    static constexpr float SKY_FLOOR_Y = 1.45f;

    // One content unit in world units.
    static constexpr float LINE_UNIT = 0.005f;
    static constexpr float CONTENT_WIDTH = 1125.0f;
    static constexpr float LINE_HEIGHT = 520.0f;

    // Parts of a line view, in content units from its top-left corner (y down is negative).
    static constexpr float HALL_WIDTH = 270.0f;
    static constexpr engine::Vector2 QUEUE_HEAD{380.0f, -150.0f};
    static constexpr engine::Vector2 GATE{380.0f, -270.0f};
    static constexpr engine::Vector2 TURNING_POINT{252.0f, -345.0f};
    static constexpr engine::Vector2 PLANE_START{1150.0f, -420.0f};

    // The world's top band.
    static constexpr engine::Vector3 TERMINAL_SPAWN{-1.9f, 1.6f, 0.0f};
    static constexpr engine::Vector3 TERMINAL{-1.9f, 1.48f, 0.0f};
    static constexpr float ROAD_Y = 1.8f;
    static constexpr float BUS_START_X = 4.0f;
    static constexpr float BUS_Y = 1.92f;
    static constexpr float BUS_Z = -3.0f;
};

}  // namespace game
