#include "sdk/wallet/views/WalletAddressTextBehaviours.h"

#include <cstdint>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

void ConnectedWalletTextBehaviour::Awake() {
    Show(TarvixController::GetWalletData().WalletAddress);
    _polygonSubscription =
        TarvixController::WalletConnectedToPolygon.Subscribe([this](const std::string& address) { Show(address); });
    _notPolygonSubscription = TarvixController::WalletConnectedToNotPolygon.Subscribe(
        [this](const std::string& address, std::int32_t) { Show(address); });
}

void ConnectedWalletTextBehaviour::OnDestroy() {
    TarvixController::WalletConnectedToPolygon.Unsubscribe(_polygonSubscription);
    TarvixController::WalletConnectedToNotPolygon.Unsubscribe(_notPolygonSubscription);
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
    _polygonSubscription =
        TarvixController::WalletConnectedToPolygon.Subscribe([this](const std::string& address) { Show(address); });
}

void WalletAddressBehaviour::OnDestroy() { TarvixController::WalletConnectedToPolygon.Unsubscribe(_polygonSubscription); }

void WalletAddressBehaviour::Show(const std::string& address) {
    if (auto* text = GetGameObject()->GetComponent<engine::Text>()) {
        text->SetText(address);
    }
}

}  // namespace Tarvix
