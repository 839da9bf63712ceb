#pragma once

#include <cstdint>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// The button that opens the NFT list: enabled at creation exactly when a wallet address is known,
// then whenever the wallet's NFT count is above zero. A click raises NftSelectionPanelClicked.
class NftSelectionPanelBehaviour : public engine::ComponentOf<NftSelectionPanelBehaviour, TarvixButtonBehaviour> {
public:
    static engine::Event<> NftSelectionPanelClicked;

protected:
    void Awake() override;
    void OnClicked() override { NftSelectionPanelClicked.Raise(); }
};

}  // namespace Tarvix
