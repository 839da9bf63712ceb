#pragma once

#include "engine/core/Transform.h"

namespace Tarvix {

class TarvixViewController;

// Builds the SDK's overlay below the SDK's object: a canvas above the game's with the collapsed
// widget at the top-left corner, the panel with one screen per wallet state and the NFT list with
// its gallery (hidden until the widget is tapped), and the inactive template of the "tokens
// earned" notice. Returns the panel's controller.
class TarvixOverlayBuilder {
public:
    TarvixOverlayBuilder() = delete;

    // How long a "tokens earned" notice takes to fade out, in seconds.
    static constexpr float RewardNoticeSeconds = 2.5f;
    // Above every canvas of the game.
    static constexpr int CanvasSortingOrder = 100;

    static TarvixViewController* Build(engine::Transform& sdkObject);
};

}  // namespace Tarvix
