#include "sdk/wallet/views/WalletStateVisibilityBehaviours.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

namespace {

bool HasWalletAddress() { return !TarvixController::GetWalletData().WalletAddress.empty(); }

bool HasSelectedNftId() {
    const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData();
    return selected != nullptr && !selected->NftId.empty();
}

// Shows or hides the behaviour's object on connection and on disconnection; fills in the handles.
template <typename Component>
void FollowConnection(Component& behaviour, bool shownWhenConnected, engine::EventHandle& connected,
                      engine::EventHandle& disconnected) {
    connected = TarvixController::WalletConnectedToPolygon.Subscribe(
        [&behaviour, shownWhenConnected](const std::string&) { behaviour.GetGameObject()->SetActive(shownWhenConnected); });
    disconnected = TarvixController::WalletDisconnected.Subscribe(
        [&behaviour, shownWhenConnected](const std::string&) { behaviour.GetGameObject()->SetActive(!shownWhenConnected); });
}

// Shows or hides the behaviour's object on selection and on disconnection; fills in the handles.
template <typename Component>
void FollowSelection(Component& behaviour, bool shownWhenSelected, engine::EventHandle& selected,
                     engine::EventHandle& disconnected) {
    selected = TarvixController::NftSelected.Subscribe([&behaviour, shownWhenSelected](const std::shared_ptr<NftData>&) {
        behaviour.GetGameObject()->SetActive(shownWhenSelected);
    });
    disconnected = TarvixController::WalletDisconnected.Subscribe(
        [&behaviour, shownWhenSelected](const std::string&) { behaviour.GetGameObject()->SetActive(!shownWhenSelected); });
}

void DetachConnection(engine::EventHandle connected, engine::EventHandle disconnected) {
    TarvixController::WalletConnectedToPolygon.Unsubscribe(connected);
    TarvixController::WalletDisconnected.Unsubscribe(disconnected);
}

void DetachSelection(engine::EventHandle selected, engine::EventHandle disconnected) {
    TarvixController::NftSelected.Unsubscribe(selected);
    TarvixController::WalletDisconnected.Unsubscribe(disconnected);
}

}  // namespace

void ActivateUponWalletConnect::Awake() {
    if (!HasWalletAddress()) {
        GetGameObject()->SetActive(false);
    }
    FollowConnection(*this, true, _connectedSubscription, _disconnectedSubscription);
}

void ActivateUponWalletConnect::OnDestroy() { DetachConnection(_connectedSubscription, _disconnectedSubscription); }

void DeactivateUponWalletConnect::Awake() {
    GetGameObject()->SetActive(!HasWalletAddress());
    FollowConnection(*this, false, _connectedSubscription, _disconnectedSubscription);
}

void DeactivateUponWalletConnect::OnDestroy() { DetachConnection(_connectedSubscription, _disconnectedSubscription); }

void ActivateUponNftSelection::Awake() {
    GetGameObject()->SetActive(HasSelectedNftId());
    FollowSelection(*this, true, _selectedSubscription, _disconnectedSubscription);
}

void ActivateUponNftSelection::OnDestroy() { DetachSelection(_selectedSubscription, _disconnectedSubscription); }

void DeactivateUponNftSelection::Awake() {
    GetGameObject()->SetActive(!HasSelectedNftId());
    FollowSelection(*this, false, _selectedSubscription, _disconnectedSubscription);
}

void DeactivateUponNftSelection::OnDestroy() { DetachSelection(_selectedSubscription, _disconnectedSubscription); }

}  // namespace Tarvix
