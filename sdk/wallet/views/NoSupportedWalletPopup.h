#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"

namespace Tarvix {

// Opens when no supported wallet app is installed; its store buttons lead to one.
class NoSupportedWalletPopup : public engine::ComponentOf<NoSupportedWalletPopup, PopupBaseBehaviour> {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    engine::EventHandle _errorSubscription = 0;
};

}  // namespace Tarvix
