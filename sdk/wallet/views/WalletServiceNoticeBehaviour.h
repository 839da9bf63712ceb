#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"

namespace Tarvix {

// A notice shown while the wallet service cannot be reached: shown at creation when the SDK
// already said so, on each WalletServiceUnreachable, and hidden once a client is prepared. Main thread.
class WalletServiceNoticeBehaviour : public engine::ComponentOf<WalletServiceNoticeBehaviour> {
protected:
    void Awake() override;
};

}  // namespace Tarvix
