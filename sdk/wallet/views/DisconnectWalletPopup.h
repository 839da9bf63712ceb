#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"

namespace Tarvix {

// Asks before disconnecting: its disconnect button both disconnects and closes it.
class DisconnectWalletPopup : public engine::ComponentOf<DisconnectWalletPopup, PopupBaseBehaviour> {
public:
    void Init() override;

private:
    // Init may run more than once; it subscribes the first time.
    bool _subscribed = false;
};

}  // namespace Tarvix
