#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/WeakRef.h"
#include "sdk/core/IController.h"
#include "sdk/core/IViewController.h"
#include "sdk/wallet/views/TarvixTopSideWidget.h"

namespace Tarvix {

class NftImagesView;
class RewardBehaviour;

// The overlay's controller, on the overlay object of the SDK's resource and the last of the SDK's
// controllers. It picks the panel's screen from the wallet state (an open NFT list stays open),
// shows and hides the panel, initialises the popups and shows their container while one is open,
// shows a "tokens earned" notice for each level reward, shows and hides the top-side widget when
// the game asks, hands the gallery's selection to the SDK's controller, and turns the connect and
// disconnect buttons into ConnectClicked and DisconnectClicked for the SDK root. The overlay
// starts collapsed with the not-connected screen selected. Main thread.
class TarvixViewController : public engine::ComponentOf<TarvixViewController>, public IController, public IViewController {
public:
    // The panel's screens, each on its own object with a name of its own.
    struct Screens {
        engine::GameObject* notConnected = nullptr;
        engine::GameObject* connectedNoNftSelected = nullptr;
        engine::GameObject* connectedNotPolygonChain = nullptr;
        engine::GameObject* connectedNftSelected = nullptr;
        engine::GameObject* connectedHasNoNft = nullptr;
        // The NFT list, which holds the gallery.
        engine::GameObject* nftsList = nullptr;
    };

    static engine::Event<> ConnectClicked;
    static engine::Event<> DisconnectClicked;

    // The references of the resource.
    void SetScreens(const Screens& screens) { _screens = screens; }
    const Screens& GetScreens() const { return _screens; }
    void SetRewardTemplate(RewardBehaviour* rewardBehaviour) { _rewardBehaviour = rewardBehaviour; }
    void SetNftImagesView(NftImagesView* nftImagesView) { _nftImagesView = nftImagesView; }
    // Shown while a popup is open; holds the popups, which Init initialises.
    void SetPopupsContainer(engine::GameObject* popupsContainer) { _popupsContainer = popupsContainer; }
    void SetTopSideWidget(TarvixTopSideWidget* topSideWidget) { _topSideWidget = topSideWidget; }

    bool IsInitialized() const override { return _isInitialized; }
    void Init() override;
    void Dispose() override;

    // Activates the screens named as this one and deactivates the others.
    void OpenPanel(engine::GameObject* screen);
    // The screen opened last.
    const engine::GameObject* CurrentScreen() const { return _currentScreen; }
    // Hides the panel; the current screen stays selected.
    void CollapseTarvixKelvoPanel();
    // Shows the panel with the screen the wallet state calls for.
    void UnCollapseTarvixKelvoPanel();

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void OnDestroy() override;

private:
    std::array<engine::GameObject*, 6> ScreenList() const;
    bool IsNftListOpen() const;
    void OnNftSelectionPanelClicked();
    void ShowPopupsContainer(bool shown);
    void OnWalletConnectedToPolygon();
    void OnWalletNftCountReceived(std::int32_t count);
    void OnRewardsForLevelReceived(const std::string& earned);
    void OnChangeTopSideWidgetStatus(bool shown);

    Screens _screens;
    RewardBehaviour* _rewardBehaviour = nullptr;
    NftImagesView* _nftImagesView = nullptr;
    engine::GameObject* _popupsContainer = nullptr;
    // The widget removes itself when the SDK is switched off remotely.
    engine::WeakRef<TarvixTopSideWidget> _topSideWidget;
    engine::GameObject* _currentScreen = nullptr;
    bool _isInitialized = false;
    // The handlers attached by Init.
    engine::Subscriptions _initSubscriptions;
};

}  // namespace Tarvix
