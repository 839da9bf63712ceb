#pragma once

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"

namespace game {

// Planes seen from above, their smoke, and the airport buses seen from the side. All centred.
class VehicleArt {
public:
    static constexpr int kLiveryCount = 8;
    static constexpr int kBusColourCount = 3;

    // The livery of a flight line; lines past the last livery start again at the first.
    static engine::Color LiveryColour(int line);
    // A plane with the nose toward +x, 1 x 1 unit. One solid silhouette with no soft edges
    // around it, so a copy tinted black at a low alpha is a clean shadow.
    static engine::Sprite Plane(int line);
    // One soft white puff of a smoke trail, 0.24 units across.
    static engine::Sprite SmokePuff();
    // A bus facing -x (it arrives from the right), 0.8 x 0.52 units, in one of
    // kBusColourCount colours (any index picks one). Its side windows are see-through glass
    // from 0.03 to 0.18 units above its centre and from 0.27 units left of it to 0.37 right,
    // so figures drawn behind it with their feet at its centre, spread over a bus width of
    // 0.7 units, show their heads and shoulders as seated passengers.
    static engine::Sprite Bus(int colour);
};

}  // namespace game
