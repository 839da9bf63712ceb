/*
 * Copies the wallet address into a text through two components, each showing the stored address in
 * Awake and then following connection events. The first writes to a text assigned from outside and
 * listens for both kinds of connection; the second looks up the text on its own object and listens
 * for Polygon only.
 */
#include "sdk/wallet/views/WalletAddressTextBehaviours.h"

#include <cstdint>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

void ConnectedWalletTextBehaviour::Awake() {
    // A connection made earlier raised its event before this subscription, so the stored address
    // is shown first.
    Show(TarvixController::GetWalletData().WalletAddress);
    Subscribe(TarvixController::WalletConnectedToPolygon, [this](const std::string& address) { Show(address); });
    Subscribe(TarvixController::WalletConnectedToNotPolygon,
        [this](const std::string& address, std::int32_t) { Show(address); });
}

void ConnectedWalletTextBehaviour::Show(const std::string& address) {
    if (_connectedWalletAddressText != nullptr) {
        _connectedWalletAddressText->SetText(address);
    }
}

void ConnectedWalletTextBehaviour::RemapReferences(const engine::CloneMap& copies) {
    _connectedWalletAddressText = copies.Remap(_connectedWalletAddressText);
}

void WalletAddressBehaviour::Awake() {
    Show(TarvixController::GetWalletData().WalletAddress);
    Subscribe(TarvixController::WalletConnectedToPolygon, [this](const std::string& address) { Show(address); });
}

void WalletAddressBehaviour::Show(const std::string& address) {
    // Looked up on each call, so there is no reference to remap when the object is cloned.
    if (auto* text = GetGameObject()->GetComponent<engine::Text>()) {
        text->SetText(address);
    }
}

}  // namespace Tarvix
