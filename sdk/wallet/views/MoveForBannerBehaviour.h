#pragma once

#include "engine/core/ComponentOf.h"
#include "sdk/core/IMovableForBanner.h"

namespace Tarvix {

// Lifts the overlay elements below its object out of the way of the game's banner by moving its
// object's rectangle up to the banner's height, and back down when the banner goes. Main thread.
class MoveForBannerBehaviour : public engine::ComponentOf<MoveForBannerBehaviour>, public IMovableForBanner {
public:
    void AdjustPosition(float bannerHeight) override;
    void ResetPosition() override { AdjustPosition(0.0f); }
};

}  // namespace Tarvix
