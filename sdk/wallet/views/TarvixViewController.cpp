/*
 * Turns wallet, button and popup events into what the overlay shows. Init subscribes handlers that
 * choose a screen through OpenPanel, which records the screen and toggles the screen objects but
 * does not show the panel itself; CollapseTarvixKelvoPanel and UnCollapseTarvixKelvoPanel switch
 * the overlay object. A wallet event received while the panel is hidden therefore changes the
 * screen silently. The selection and the connection state are read from TarvixController whenever
 * they are needed. The setters have to run before Init, and Dispose detaches the handlers.
 */
#include "sdk/wallet/views/TarvixViewController.h"

#include <memory>

#include "engine/core/CloneMap.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixWidget.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/views/CloseNftPanelBehaviour.h"
#include "sdk/wallet/views/CollapseBehaviour.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"
#include "sdk/wallet/views/NftImageBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/NftSelectionPanelBehaviour.h"
#include "sdk/wallet/views/OpenKelvoPanelUncollapsed.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "sdk/wallet/views/UncollapseBehaviour.h"

namespace Tarvix {

engine::Event<> TarvixViewController::ConnectClicked;
engine::Event<> TarvixViewController::DisconnectClicked;

namespace {

// A record with an empty id counts as no selection, the same as null.
bool HasSelectedNft() {
    const std::shared_ptr<NftData>& selected = TarvixController::GetWalletData().SelectedNftData();
    return selected != nullptr && !selected->NftId.empty();
}

}  // namespace

void TarvixViewController::Init() {
    // A second run would attach each handler again, and one level reward would then show two
    // notices.
    if (_isInitialized) {
        return;
    }
    if (_popupsContainer != nullptr) {
        // The true argument includes inactive objects, so popups that are still hidden get
        // initialised too.
        for (IPop* popup : _popupsContainer->GetComponentsInChildren<IPop>(true)) {
            popup->Init();
        }
    }
    CollapseTarvixKelvoPanel();
    OpenPanel(_screens.notConnected);
    _initSubscriptions.Subscribe(TarvixController::WalletConnectedToPolygon, [this](const std::string&) { OnWalletConnectedToPolygon(); });
    _initSubscriptions.Subscribe(TarvixController::WalletConnectedToNotPolygon, [this](const std::string&, std::int32_t) {
        OpenPanel(_screens.connectedNotPolygonChain);
    });
    _initSubscriptions.Subscribe(TarvixController::WalletDisconnected, [this](const std::string&) { OpenPanel(_screens.notConnected); });
    _initSubscriptions.Subscribe(TarvixDataController::RewardsForLevelReceived,
                                 [this](const std::string&, const std::string& earned) { OnRewardsForLevelReceived(earned); });
    _initSubscriptions.Subscribe(TarvixCallsController::WalletNftCountReceived, [this](std::int32_t count) { OnWalletNftCountReceived(count); });
    _initSubscriptions.Subscribe(CollapseBehaviour::CollapseClicked, [this] { CollapseTarvixKelvoPanel(); });
    _initSubscriptions.Subscribe(UncollapseBehaviour::UncollapseClicked, [this] { UnCollapseTarvixKelvoPanel(); });
    _initSubscriptions.Subscribe(OpenKelvoPanelUncollapsed::OpenKelvoPanelUncollapsedClicked,
                                 [this] { UnCollapseTarvixKelvoPanel(); });
    _initSubscriptions.Subscribe(ConnectWalletBehaviour::ConnectWalletCLicked, [] { ConnectClicked.Raise(); });
    _initSubscriptions.Subscribe(DisconnectWalletBehaviour::DisconnectWalletClicked, [] { DisconnectClicked.Raise(); });
    _initSubscriptions.Subscribe(NftSelectionPanelBehaviour::NftSelectionPanelClicked, [this] { OnNftSelectionPanelClicked(); });
    // Closing the list reuses the uncollapse path, which leaves the list for the screen of the
    // wallet state.
    _initSubscriptions.Subscribe(CloseNftPanelBehaviour::CloseNftPanelClicked, [this] { UnCollapseTarvixKelvoPanel(); });
    _initSubscriptions.Subscribe(NftImageBehaviour::NftSelected, [](const std::shared_ptr<NftData>& nft) {
        if (TarvixController* controller = TarvixController::Instance()) {
            controller->OnNftSelected(nft);
        }
    });
    _initSubscriptions.Subscribe(PopupBaseBehaviour::PopupOpened, [this](PopupBaseBehaviour*) { ShowPopupsContainer(true); });
    _initSubscriptions.Subscribe(PopupBaseBehaviour::PopupClosed, [this](PopupBaseBehaviour*) { ShowPopupsContainer(false); });
    _initSubscriptions.Subscribe(TarvixWidget::ChangeTopSideWidgetStatus, [this](bool shown) { OnChangeTopSideWidgetStatus(shown); });
    if (_nftImagesView != nullptr) {
        _nftImagesView->Init();
    }
    _isInitialized = true;
}

// Clears _isInitialized as well, so that Init can attach the handlers anew.
void TarvixViewController::Dispose() {
    _initSubscriptions.Clear();
    if (_nftImagesView != nullptr) {
        _nftImagesView->Dispose();
    }
    _isInitialized = false;
}

// The handlers capture this, so they must be detached before the object is gone, even if nobody
// called Dispose.
void TarvixViewController::OnDestroy() { Dispose(); }

// OpenPanel hides only what is listed here, so a screen added to Screens must be added here and in
// RemapReferences too.
std::array<engine::GameObject*, 6> TarvixViewController::ScreenList() const {
    return {_screens.nftsList, _screens.notConnected, _screens.connectedNoNftSelected, _screens.connectedNotPolygonChain,
            _screens.connectedNftSelected, _screens.connectedHasNoNft};
}

void TarvixViewController::OpenPanel(engine::GameObject* screen) {
    // A null screen changes nothing: the previous one stays current.
    if (screen == nullptr) {
        return;
    }
    _currentScreen = screen;
    for (engine::GameObject* candidate : ScreenList()) {
        if (candidate != nullptr) {
            // Compares names, not pointers, so two screens sharing a name would be shown together.
            candidate->SetActive(candidate->Name() == screen->Name());
        }
    }
}

void TarvixViewController::CollapseTarvixKelvoPanel() { GetGameObject()->SetActive(false); }

void TarvixViewController::UnCollapseTarvixKelvoPanel() {
    GetGameObject()->SetActive(true);
    // A wallet that moved to another chain keeps its selection until it comes back, but earns
    // nothing meanwhile: the wrong network comes before the selection.
    if (!TarvixController::IsConnected()) {
        OpenPanel(_screens.notConnected);
    } else if (!TarvixController::IsConnectedToPolygon()) {
        OpenPanel(_screens.connectedNotPolygonChain);
    } else if (HasSelectedNft()) {
        OpenPanel(_screens.connectedNftSelected);
    } else {
        // The NFT count is not stored, so the current screen is the only sign of an empty wallet:
        // after a count of 0, collapsing and reopening keeps the no-NFT screen.
        OpenPanel(_currentScreen == _screens.connectedHasNoNft ? _screens.connectedHasNoNft
                                                               : _screens.connectedNoNftSelected);
    }
}

bool TarvixViewController::IsNftListOpen() const {
    return _screens.nftsList != nullptr && _currentScreen == _screens.nftsList;
}

void TarvixViewController::OnNftSelectionPanelClicked() {
    // Made current first, so a positive count raised during the call below would find the list
    // open and not replace it.
    OpenPanel(_screens.nftsList);
    TarvixDataController::OnNftSelectionPanelClicked();
}

void TarvixViewController::ShowPopupsContainer(bool shown) {
    if (_popupsContainer != nullptr) {
        _popupsContainer->SetActive(shown);
    }
}

// Without a selection the screen is left for the NFT count to decide; an open list is kept.
void TarvixViewController::OnWalletConnectedToPolygon() {
    if (HasSelectedNft() && !IsNftListOpen()) {
        OpenPanel(_screens.connectedNftSelected);
    }
}

void TarvixViewController::OnWalletNftCountReceived(std::int32_t count) {
    // A count of 0 replaces even an open list; a count of 3 leaves an open list alone and
    // otherwise picks the screen by the selection.
    if (count <= 0) {
        OpenPanel(_screens.connectedHasNoNft);
    } else if (IsNftListOpen()) {
        return;
    } else if (HasSelectedNft()) {
        OpenPanel(_screens.connectedNftSelected);
    } else {
        OpenPanel(_screens.connectedNoNftSelected);
    }
}

void TarvixViewController::OnRewardsForLevelReceived(const std::string& earned) {
    if (_rewardBehaviour == nullptr) {
        return;
    }
    // Each reward gets its own copy beside the template, so several notices can fade at once; the
    // copy starts inactive like the template and must be activated.
    engine::GameObject* templateObject = _rewardBehaviour->GetGameObject();
    engine::GameObject* notice = engine::Object::Instantiate(*templateObject, templateObject->GetTransform()->Parent());
    notice->SetActive(true);
    notice->GetComponent<RewardBehaviour>()->Init(earned);
}

void TarvixViewController::OnChangeTopSideWidgetStatus(bool shown) {
    TarvixTopSideWidget* widget = _topSideWidget.Get();
    if (widget == nullptr) {
        return;
    }
    if (shown) {
        widget->Open();
    } else {
        widget->Close();
    }
}

// Points a cloned controller at the clone's own screens and parts instead of the original's.
void TarvixViewController::RemapReferences(const engine::CloneMap& copies) {
    _screens.notConnected = copies.Remap(_screens.notConnected);
    _screens.connectedNoNftSelected = copies.Remap(_screens.connectedNoNftSelected);
    _screens.connectedNotPolygonChain = copies.Remap(_screens.connectedNotPolygonChain);
    _screens.connectedNftSelected = copies.Remap(_screens.connectedNftSelected);
    _screens.connectedHasNoNft = copies.Remap(_screens.connectedHasNoNft);
    _screens.nftsList = copies.Remap(_screens.nftsList);
    _rewardBehaviour = copies.Remap(_rewardBehaviour);
    _nftImagesView = copies.Remap(_nftImagesView);
    _popupsContainer = copies.Remap(_popupsContainer);
    // Remap takes the plain pointer, which is null when the widget is already gone.
    _topSideWidget = copies.Remap(_topSideWidget.Get());
}

}  // namespace Tarvix
