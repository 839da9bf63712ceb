/*
 * Four components that set their object's visibility in Awake from the controller's wallet data,
 * then let controller events flip it. The initial read matters because an object may be created
 * after the wallet was connected or the NFT chosen. Handlers come from SetsActive, which fixes the
 * outcome when subscribing.
 */
#include "sdk/wallet/views/WalletStateVisibilityBehaviours.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

namespace {

bool HasWalletAddress() { return !TarvixController::GetWalletData().WalletAddress.empty(); }

bool HasSelectedNftId() {
    // The pointer is null while nothing is selected, so it is tested before NftId is read.
    const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData();
    return selected != nullptr && !selected->NftId.empty();
}

// A handler that shows or hides the behaviour's object, whatever the event carries.
auto SetsActive(engine::Component& behaviour, bool active) {
    // Holds the behaviour by reference, so the subscription must not outlive it.
    return [&behaviour, active](const auto&...) { behaviour.GetGameObject()->SetActive(active); };
}

}  // namespace

void ActivateUponWalletConnect::Awake() {
    // Only ever hides: with an address known, the object keeps the active state it already had.
    if (!HasWalletAddress()) {
        GetGameObject()->SetActive(false);
    }
    Subscribe(TarvixController::WalletConnectedToPolygon, SetsActive(*this, true));
    Subscribe(TarvixController::WalletDisconnected, SetsActive(*this, false));
}

void DeactivateUponWalletConnect::Awake() {
    GetGameObject()->SetActive(!HasWalletAddress());
    Subscribe(TarvixController::WalletConnectedToPolygon, SetsActive(*this, false));
    Subscribe(TarvixController::WalletDisconnected, SetsActive(*this, true));
}

void ActivateUponNftSelection::Awake() {
    GetGameObject()->SetActive(HasSelectedNftId());
    Subscribe(TarvixController::NftSelected, SetsActive(*this, true));
    Subscribe(TarvixController::WalletDisconnected, SetsActive(*this, false));
}

void DeactivateUponNftSelection::Awake() {
    GetGameObject()->SetActive(!HasSelectedNftId());
    Subscribe(TarvixController::NftSelected, SetsActive(*this, false));
    Subscribe(TarvixController::WalletDisconnected, SetsActive(*this, true));
}

}  // namespace Tarvix
