/*
 * Assembles the overlay's object tree and wires it to the controller. Build creates the canvas,
 * then its children from back to front: the banner area with the collapsed widget, the top-side
 * widget, the overlay with its panel, the popups and the notice template. The order of creation
 * matters twice: a later sibling covers an earlier one, and the wallet screens need the popups to
 * exist already. The controller is added near the end and gets its parts through setters; Build
 * does not call its Init.
 */
#include "sdk/wallet/views/TarvixOverlayBuilder.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/wallet/views/CollapseBehaviour.h"
#include "sdk/wallet/views/MoveForBannerBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "sdk/wallet/views/overlay/CollapsedWidgetBuilder.h"
#include "sdk/wallet/views/overlay/NftListBuilder.h"
#include "sdk/wallet/views/overlay/OverlayArt.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"
#include "sdk/wallet/views/overlay/OverlayParts.h"
#include "sdk/wallet/views/overlay/OverlayTexts.h"
#include "sdk/wallet/views/overlay/PopupsBuilder.h"
#include "sdk/wallet/views/overlay/RewardNoticeBuilder.h"
#include "sdk/wallet/views/overlay/TopSideWidgetBuilder.h"
#include "sdk/wallet/views/overlay/WalletScreensBuilder.h"

namespace Tarvix {

namespace {

using engine::GameObject;
using engine::Transform;

// In the panel's top-right corner, above every screen.
void AddCloseButton(Transform* panel) {
    // Positions count from the panel's centre, so half the size minus the inset gives the corner:
    // a panel 900 wide with an inset of 50 would put the button's x at 400.
    const engine::Vector2 position{OverlayLayout::PanelSize.x * 0.5f - OverlayLayout::CornerButtonInset,
                                   OverlayLayout::PanelSize.y * 0.5f - OverlayLayout::CornerButtonInset};
    GameObject* close =
        OverlayParts::ButtonObject("CloseButton", panel, position, OverlayLayout::CloseSize,
                                   OverlayArt::Button(OverlayArt::ButtonLook::Plain, OverlayLayout::CloseSize), "");
    OverlayParts::Label("Cross", close->GetTransform(), {0.0f, 2.0f}, OverlayLayout::CloseSize, 54.0f,
                        OverlayPalette::Title, true, engine::Text::VerticalAlign::Middle)
        ->SetText(OverlayTexts::CloseCross);
    close->AddComponent<CollapseBehaviour>();
}

}  // namespace

TarvixViewController* TarvixOverlayBuilder::Build(Transform& sdkObject) {
    GameObject* root = GameObject::Create("TarvixCanvas", &sdkObject);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(1.0f);
    canvas->SetSortingOrder(CanvasSortingOrder);
    Transform* canvasTransform = root->GetTransform();

    // Holds what moves out of the way of the game's banner.
    GameObject* bannerSafeArea = OverlayParts::Stretched("BannerSafeArea", canvasTransform);
    bannerSafeArea->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    bannerSafeArea->AddComponent<MoveForBannerBehaviour>();
    CollapsedWidgetBuilder::Build(bannerSafeArea->GetTransform());
    TarvixTopSideWidget* topSideWidget = TopSideWidgetBuilder::Build(canvasTransform);

    // The backdrop takes the taps around the panel, so the game below does not get them.
    GameObject* overlay = OverlayParts::Stretched("TarvixOverlay", canvasTransform);
    // Hidden before anything is built in it; the controller shows it when the player opens the
    // panel.
    overlay->SetActive(false);
    OverlayParts::AddImage(overlay, std::nullopt, OverlayPalette::Backdrop, true);
    GameObject* panel =
        OverlayParts::RectObject("Panel", overlay->GetTransform(), {0.0f, 0.0f}, OverlayLayout::PanelSize);
    OverlayParts::AddImage(panel, OverlayArt::Panel(), engine::Color::White(), true);
    Transform* panelTransform = panel->GetTransform();

    // Above the panel, so a popup covers it.
    const PopupsBuilder::Popups popups = PopupsBuilder::Build(canvasTransform);
    TarvixViewController::Screens screens;
    // Takes the popups built above and fills in the wallet screens; the NFT list is added to the
    // same struct below.
    WalletScreensBuilder::Build(panelTransform, popups, screens);
    NftImagesView* gallery = NftListBuilder::Build(panelTransform);
    screens.nftsList = gallery->GetGameObject();
    // Comes after the screens and the gallery, or they would cover it.
    AddCloseButton(panelTransform);

    auto* viewController = overlay->AddComponent<TarvixViewController>();
    // These setters must run before the controller's Init, which reads the popups container and
    // the gallery once and skips whichever is null.
    viewController->SetScreens(screens);
    viewController->SetNftImagesView(gallery);
    viewController->SetPopupsContainer(popups.container);
    viewController->SetTopSideWidget(topSideWidget);
    // Created last on the canvas, so the notice sits above the popups.
    viewController->SetRewardTemplate(RewardNoticeBuilder::Build(canvasTransform));
    return viewController;
}

}  // namespace Tarvix
