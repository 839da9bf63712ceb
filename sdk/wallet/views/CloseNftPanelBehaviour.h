#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// The NFT list's back button: each click raises CloseNftPanelClicked, which leaves the list for
// the screen the wallet state calls for.
class CloseNftPanelBehaviour : public engine::ComponentOf<CloseNftPanelBehaviour, TarvixButtonBehaviour> {
public:
    static engine::Event<> CloseNftPanelClicked;

protected:
    void OnClicked() override { CloseNftPanelClicked.Raise(); }
};

}  // namespace Tarvix
