#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// The overlay's disconnect button: each click raises DisconnectWalletClicked.
class DisconnectWalletBehaviour : public engine::ComponentOf<DisconnectWalletBehaviour, TarvixButtonBehaviour> {
public:
    static engine::Event<> DisconnectWalletClicked;

protected:
    void OnClicked() override { DisconnectWalletClicked.Raise(); }
};

}  // namespace Tarvix
