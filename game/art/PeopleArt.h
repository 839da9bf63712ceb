#pragma once

#include "engine/render/Sprite.h"

namespace game {

// Passenger figures in three-quarter view facing -x (they walk left into the terminal),
// 0.12 x 0.2 units with the pivot at the feet. Every figure has the same size, so the scene can
// swap one for another.
class PeopleArt {
public:
    static constexpr int kOutfitCount = 6;

    // A passenger in one of kOutfitCount outfits (any index picks one).
    static engine::Sprite Passenger(int outfit);
    // The VIP: gold suit, a crown and a sparkle, distinct from every outfit.
    static engine::Sprite Vip();
};

}  // namespace game
