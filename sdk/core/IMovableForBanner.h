#pragma once

namespace Tarvix {

// An overlay element that moves out of the way of the game's advertising banner; implemented by
// components of the overlay. Main thread.
class IMovableForBanner {
public:
    virtual ~IMovableForBanner() = default;

    // Places the element's vertical anchored position at the banner's height.
    virtual void AdjustPosition(float bannerHeight) = 0;
    // Places it back at 0.
    virtual void ResetPosition() = 0;
};

}  // namespace Tarvix
