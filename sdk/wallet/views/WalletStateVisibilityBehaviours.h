#pragma once

#include "engine/core/ComponentOf.h"

namespace Tarvix {

// Objects shown only while a wallet is connected: hidden at creation when no wallet address is
// known, shown on each connection to Polygon, hidden on disconnection.
class ActivateUponWalletConnect : public engine::ComponentOf<ActivateUponWalletConnect> {
protected:
    void Awake() override;
};

// Objects shown only while no wallet is connected.
class DeactivateUponWalletConnect : public engine::ComponentOf<DeactivateUponWalletConnect> {
protected:
    void Awake() override;
};

// Objects shown only while an NFT is selected; a disconnection hides them.
class ActivateUponNftSelection : public engine::ComponentOf<ActivateUponNftSelection> {
protected:
    void Awake() override;
};

// Objects shown only while no NFT is selected.
class DeactivateUponNftSelection : public engine::ComponentOf<DeactivateUponNftSelection> {
protected:
    void Awake() override;
};

}  // namespace Tarvix
