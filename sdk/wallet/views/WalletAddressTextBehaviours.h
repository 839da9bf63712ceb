#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace Tarvix {

// Shows the connected wallet's address, on either chain; a disconnection leaves the last one.
class ConnectedWalletTextBehaviour : public engine::ComponentOf<ConnectedWalletTextBehaviour> {
public:
    void SetConnectedWalletAddressText(engine::Text* text) { _connectedWalletAddressText = text; }

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void Awake() override;

private:
    void Show(const std::string& address);

    engine::Text* _connectedWalletAddressText = nullptr;
};

// Shows, in the text on its own object, the address of the wallet connected on Polygon; a
// disconnection leaves the last one.
class WalletAddressBehaviour : public engine::ComponentOf<WalletAddressBehaviour> {
protected:
    void Awake() override;

private:
    void Show(const std::string& address);
};

}  // namespace Tarvix
