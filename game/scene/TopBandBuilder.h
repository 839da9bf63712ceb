#pragma once

namespace game {

struct ControllerViews;

// Builds the world's top band: sky, sun, stars and clouds over the road where the three buses
// arrive from the right, with the terminal on the left. Fills the views it made.
class TopBandBuilder {
public:
    static void Build(ControllerViews& views);
};

}  // namespace game
