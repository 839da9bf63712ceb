#pragma once

#include "engine/core/Event.h"

namespace Tarvix {

// The SDK's public API for its overlay: showing the top-side widget and moving the overlay out
// of the way of the game's banner. On its first use it collects the overlay's movable elements
// (once: elements made later are not moved) and waits for the SDK to become ready. A banner call
// made while the platform login is not in place is held, the latest one only, and runs when the
// SDK becomes ready; a call held after that never runs. Main thread.
class TarvixWidget {
public:
    TarvixWidget() = delete;

    // Asks the overlay to show (true) or hide (false) the top-side widget.
    static engine::Event<bool> ChangeTopSideWidgetStatus;

    // Only once the platform client's transport is open; before that they only log.
    static void EnableTopSideWidget();
    static void DisableTopSideWidget();
    static void AdjustHeightForBanner(float bannerHeight);
    static void ResetTarvixUI();
};

}  // namespace Tarvix
