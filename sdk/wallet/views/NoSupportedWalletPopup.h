#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"

namespace Tarvix {

// Opens when no supported wallet app is installed; its store buttons lead to one.
class NoSupportedWalletPopup : public engine::ComponentOf<NoSupportedWalletPopup, PopupBaseBehaviour> {
public:
    void Init() override;

private:
    // Init may run more than once; it subscribes the first time.
    bool _subscribed = false;
};

}  // namespace Tarvix
