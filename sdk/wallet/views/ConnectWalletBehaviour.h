#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// The overlay's connect button, usable once per prepared WalletConnect client: enabled at
// creation when the client is prepared and a supported wallet is installed, set again by each
// prepared signal, disabled when the client's socket goes down and by its own click, which
// raises ConnectWalletCLicked. Main thread.
class ConnectWalletBehaviour : public engine::ComponentOf<ConnectWalletBehaviour, TarvixButtonBehaviour> {
public:
    static engine::Event<> ConnectWalletCLicked;

protected:
    void Awake() override;
    void OnClicked() override;
};

}  // namespace Tarvix
