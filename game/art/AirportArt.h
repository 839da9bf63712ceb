#pragma once

#include "engine/render/Sprite.h"

namespace game {

// The ground pieces of the airport. The line view's parts are seen from above and centred;
// the tree and the terminal stand on the ground (pivot at the bottom centre) and are seen from
// the side. The runway, road and grass tile along x.
class AirportArt {
public:
    // Tarmac with edge lines and centre dashes, 2.56 x 0.48 units.
    static engine::Sprite Runway();
    // A grown line's runway: the tarmac with a wide double centre line and edge lights, same size.
    static engine::Sprite GrandRunway();
    // Asphalt between kerbs with a dashed centre line, 1.28 x 0.32 units.
    static engine::Sprite Road();
    // The gate's concrete stand with its yellow lead-in line and stop bar, 0.96 x 0.64 units.
    static engine::Sprite Platform();
    // A tiled waiting area with posts and ropes, 0.8 x 0.64 units.
    static engine::Sprite QueueArea();
    // A baggage belt with a few cases on it, 0.96 x 0.24 units.
    static engine::Sprite Conveyor();
    // A grown line's twin baggage belts, busy with cases, same size as the single belt.
    static engine::Sprite TwinConveyor();
    // A round leafy tree, 0.32 x 0.42 units.
    static engine::Sprite Tree();
    // A covered glass walkway from above, 0.64 x 0.24 units.
    static engine::Sprite Hallway();
    // A grown line's walkway: glass roof panes in a steel frame, same size as the covered one.
    static engine::Sprite GlassHallway();
    // The terminal's front, 1.8 x 1.2 units, with its entrance on the right where the buses stop.
    static engine::Sprite Terminal();
    // The same front without its sign and arrival arrow, for clean screen captures.
    static engine::Sprite UnsignedTerminal();
    // A mown lawn, 0.64 x 0.64 units.
    static engine::Sprite Grass();
};

}  // namespace game
