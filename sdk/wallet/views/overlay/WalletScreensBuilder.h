#pragma once

#include "sdk/wallet/views/TarvixViewController.h"
#include "sdk/wallet/views/overlay/PopupsBuilder.h"

namespace engine {
class Transform;
}

namespace Tarvix {

// Builds the panel's screen for each wallet state: not connected, connected on another network,
// connected without a selected NFT, earning with a selected NFT and connected without any NFT. A
// screen shows its title, the wallet's address once one is connected, what the state means and
// its buttons; disconnecting asks first, and the not-connected screen has a button for the hint
// to finish in the browser. The not-connected screen starts shown, the others hidden.
class WalletScreensBuilder {
public:
    WalletScreensBuilder() = delete;

    static void Build(engine::Transform* panel, const PopupsBuilder::Popups& popups,
                      TarvixViewController::Screens& screens);
};

}  // namespace Tarvix
