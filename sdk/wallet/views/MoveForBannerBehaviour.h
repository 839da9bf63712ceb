#pragma once

#include "engine/core/ComponentOf.h"
#include "sdk/core/IMovableForBanner.h"

namespace Tarvix {

// Keeps the overlay elements below its object out of the way of the game's banner: the bottom edge
// of its object's rectangle (a stretched one, pivot at the bottom) rises to the banner's height
// while its top edge stays, and comes back down when the banner goes. Elements placed from the top
// stay where they are; draggable ones that the banner would cover move up inside the rectangle.
// The height comes in screen pixels, as the ads SDK measures it, and is turned into the canvas's
// units again whenever the canvas's scale changes. Main thread.
class MoveForBannerBehaviour : public engine::ComponentOf<MoveForBannerBehaviour>, public IMovableForBanner {
public:
    void AdjustPosition(float bannerHeight) override;
    void ResetPosition() override { AdjustPosition(0.0f); }

protected:
    void LateUpdate() override;

private:
    void Apply(float scale);

    float _bannerPixels = 0.0f;
    float _appliedScale = 0.0f;
};

}  // namespace Tarvix
