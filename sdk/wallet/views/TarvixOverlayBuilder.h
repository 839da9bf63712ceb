#pragma once

#include "engine/core/Transform.h"

namespace Tarvix {

class TarvixViewController;

// Builds the SDK's overlay below the SDK's object: a canvas above the game's with the collapsed
// widget at the top-left corner (the player may drag it elsewhere), the hidden top-side widget at
// the top centre, the panel with one screen per wallet state and the NFT list with its gallery
// (hidden until the widget is tapped), the popups, and the inactive template of the "tokens
// earned" notice. The notice's duration and the wallet app's store pages are settings. Returns
// the panel's controller. The parts come from the builders in overlay/; this one lays out the
// canvas and the panel and hands the parts to the controller.
class TarvixOverlayBuilder {
public:
    TarvixOverlayBuilder() = delete;

    // How long a "tokens earned" notice takes to fade out, in seconds.
    static constexpr const char* RewardNoticeSecondsSetting = "tarvix.reward_notice_seconds";
    static constexpr float DefaultRewardNoticeSeconds = 2.5f;
    // Sent when the player taps the collapsed widget.
    static constexpr const char* OverlayOpenedEvent = "SDKOverlay_Opened";
    // Above every canvas of the game.
    static constexpr int CanvasSortingOrder = 100;

    static TarvixViewController* Build(engine::Transform& sdkObject);
};

}  // namespace Tarvix
