/*
 * Builds the five wallet screens as children of the panel and stores them in the view controller's
 * Screens. Four of them come from ExplainingScreen, which differs by text, buttons and address
 * line; the selected-NFT screen has its own layout but shares the title, address and button
 * helpers. The popups must exist beforehand, because the opener buttons are given pointers to
 * them. Screens are built switched on, and Build hides all but one at the end.
 */
#include "sdk/wallet/views/overlay/WalletScreensBuilder.h"

#include "engine/core/GameObject.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/NftBalanceBehaviour.h"
#include "sdk/wallet/views/NftSelectionPanelBehaviour.h"
#include "sdk/wallet/views/PopupOpenerBehaviour.h"
#include "sdk/wallet/views/ProfilePictureBehaviour.h"
#include "sdk/wallet/views/SelectedNftUpdater.h"
#include "sdk/wallet/views/WalletAddressTextBehaviours.h"
#include "sdk/wallet/views/WalletServiceNoticeBehaviour.h"
#include "sdk/wallet/views/overlay/OverlayArt.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"
#include "sdk/wallet/views/overlay/OverlayParts.h"
#include "sdk/wallet/views/overlay/OverlayTexts.h"

namespace Tarvix {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using ButtonLook = OverlayArt::ButtonLook;

// The buttons at the bottom of a screen.
enum class ScreenButtons { Connect, Disconnect, ChooseNftAndDisconnect };

// Which connections the address line under a screen's title follows.
enum class AddressLine { None, AnyChain, PolygonOnly };

// Opens the disconnect confirmation; its own button disconnects.
void DisconnectOpener(Transform* parent, Vector2 position, Vector2 size, PopupBaseBehaviour* confirmation) {
    // The size is used twice, for the button and for its art, so the two stay matched whether a
    // caller asks for a full or a half button.
    OverlayParts::ButtonObject("DisconnectButton", parent, position, size, OverlayArt::Button(ButtonLook::Danger, size),
                               OverlayTexts::DisconnectLabel)
        ->AddComponent<PopupOpenerBehaviour>()
        ->SetPopupToOpen(confirmation);
}

// Below the connect button while no bridge answers.
void AddWalletServiceNotice(Transform* parent, Vector2 position) {
    engine::Text* notice = OverlayParts::Label("WalletServiceNotice", parent, position, {760.0f, 36.0f}, 26.0f,
                                               OverlayPalette::Danger, false, engine::Text::VerticalAlign::Middle);
    notice->SetText(OverlayTexts::WalletServiceUnreachable);
    notice->GetGameObject()->AddComponent<WalletServiceNoticeBehaviour>();
}

// The confirmation is used by the two cases that offer disconnecting; the Connect case ignores it.
void AddScreenButtons(Transform* parent, ScreenButtons buttons, PopupBaseBehaviour* disconnectConfirmation) {
    // The shared height of the button row. The service notice hangs 84 below it, at -190 - 84 =
    // -274.
    constexpr float y = -190.0f;
    // There is no default case, so a new ScreenButtons value without a case here would leave its
    // screen without buttons.
    switch (buttons) {
        case ScreenButtons::Connect:
            OverlayParts::ButtonObject("ConnectButton", parent, {0.0f, y}, OverlayLayout::ButtonSize,
                                       OverlayArt::Button(ButtonLook::Accent, OverlayLayout::ButtonSize),
                                       OverlayTexts::ConnectLabel)
                ->AddComponent<ConnectWalletBehaviour>();
            AddWalletServiceNotice(parent, {0.0f, y - 84.0f});
            break;
        case ScreenButtons::Disconnect:
            DisconnectOpener(parent, {0.0f, y}, OverlayLayout::ButtonSize, disconnectConfirmation);
            break;
        case ScreenButtons::ChooseNftAndDisconnect:
            // Two buttons share the row here, so each takes the half size and they stand at
            // opposite offsets from the centre.
            OverlayParts::ButtonObject(
                "ChooseNftButton", parent, {-OverlayLayout::HalfButtonOffsetX, y}, OverlayLayout::HalfButtonSize,
                OverlayArt::Button(ButtonLook::Accent, OverlayLayout::HalfButtonSize), OverlayTexts::ChooseNftLabel)
                ->AddComponent<NftSelectionPanelBehaviour>();
            DisconnectOpener(parent, {OverlayLayout::HalfButtonOffsetX, y}, OverlayLayout::HalfButtonSize,
                             disconnectConfirmation);
            break;
    }
}

// The connected wallet's address under the title; it keeps the last address after a
// disconnection, while the screens switch.
void AddAddressLine(Transform* screen, AddressLine line) {
    // Returning before the pill is made keeps an empty pill off the not-connected screen.
    if (line == AddressLine::None) {
        return;
    }
    // The address label inside the pill is 60 narrower than the pill and moved 20 to the right.
    // The spare width is therefore split unevenly: 30 + 20 = 50 at the left end, where the dot is,
    // and 30 - 20 = 10 at the right.
    GameObject* pill = OverlayParts::RectObject("WalletAddress", screen, {0.0f, 128.0f}, OverlayLayout::AddressSize);
    OverlayParts::AddImage(pill, OverlayArt::AddressPill(), engine::Color::White(), false);
    // Clear of the dot at the pill's left end.
    engine::Text* address =
        OverlayParts::Label("Address", pill->GetTransform(), {20.0f, 1.0f},
                            {OverlayLayout::AddressSize.x - 60.0f, OverlayLayout::AddressSize.y}, 24.0f,
                            OverlayPalette::Body, false, engine::Text::VerticalAlign::Middle);
    // The two behaviours attach differently: the one for any chain sits on the pill and is told
    // which label to fill, while the Polygon one sits on the label's own object and needs no
    // pointer.
    if (line == AddressLine::AnyChain) {
        pill->AddComponent<ConnectedWalletTextBehaviour>()->SetConnectedWalletAddressText(address);
    } else {
        address->GetGameObject()->AddComponent<WalletAddressBehaviour>();
    }
}

// A screen filling the panel, with its title and the address line.
GameObject* ScreenWithTitle(Transform* panel, const OverlayTexts::Screen& text, AddressLine addressLine) {
    GameObject* screen = OverlayParts::Stretched(text.name, panel);
    OverlayParts::Label("Title", screen->GetTransform(), {0.0f, 200.0f}, {760.0f, 80.0f}, 56.0f, OverlayPalette::Title,
                        true, engine::Text::VerticalAlign::Middle)
        ->SetText(text.title);
    // The address line is a child of the screen, so it is shown and hidden together with it.
    AddAddressLine(screen->GetTransform(), addressLine);
    return screen;
}

// A screen that explains its state below the title.
GameObject* ExplainingScreen(Transform* panel, const OverlayTexts::Screen& text, ScreenButtons buttons,
                             AddressLine addressLine, PopupBaseBehaviour* disconnectConfirmation) {
    GameObject* screen = ScreenWithTitle(panel, text, addressLine);
    Transform* parent = screen->GetTransform();
    // Without an address line the explanation moves up by 15 - (-20) = 35, into part of the room
    // that the pill would take.
    const float explanationY = addressLine == AddressLine::None ? 15.0f : -20.0f;
    OverlayParts::Label("Explanation", parent, {0.0f, explanationY}, {700.0f, 200.0f}, 40.0f, OverlayPalette::Body,
                        false, engine::Text::VerticalAlign::Top)
        ->SetText(text.explanation);
    AddScreenButtons(parent, buttons, disconnectConfirmation);
    return screen;
}

// The selected-NFT screen: the NFT's picture, its remaining rewarding window and its balance.
GameObject* NftSelectedScreen(Transform* panel, PopupBaseBehaviour* disconnectConfirmation) {
    GameObject* screen = ScreenWithTitle(panel, OverlayTexts::NftSelected, AddressLine::PolygonOnly);
    Transform* parent = screen->GetTransform();
    GameObject* picture =
        OverlayParts::RectObject("ProfilePicture", parent, {-240.0f, -5.0f}, OverlayLayout::PictureSize);
    OverlayParts::AddImage(picture, OverlayArt::PlaceholderPicture(), engine::Color::White(), false);
    // The placeholder is both the image drawn at first and the behaviour's default, so the frame
    // has a picture before any other is set.
    picture->AddComponent<ProfilePictureBehaviour>()->SetDefaultProfilePicture(OverlayArt::PlaceholderPicture());

    // The right-hand column, beside the picture. Each title stands 46 above its value (68 to 22,
    // and -32 to -78), and the two pairs are 100 apart, so a moved line should take its partner
    // along.
    constexpr float x = 130.0f;
    constexpr Vector2 line{440.0f, 52.0f};
    engine::Text* windowTitle =
        OverlayParts::LeftLabel("RemainingTitle", parent, {x, 68.0f}, line, 36.0f, OverlayPalette::Body, false);
    windowTitle->SetText(OverlayTexts::RemainingWindowTitle);
    // The window and balance labels start without text; the behaviours attached below receive
    // them.
    engine::Text* window =
        OverlayParts::LeftLabel("RemainingWindow", parent, {x, 22.0f}, line, 46.0f, OverlayPalette::Title, true);
    // This title is fixed, so no pointer to it is kept, unlike the window's title, which
    // SelectedNftUpdater is also given.
    OverlayParts::LeftLabel("BalanceTitle", parent, {x, -32.0f}, line, 36.0f, OverlayPalette::Body, false)
        ->SetText(OverlayTexts::BalanceTitle);
    engine::Text* balance =
        OverlayParts::LeftLabel("NftBalance", parent, {x, -78.0f}, line, 46.0f, OverlayPalette::Gold, true);
    balance->GetGameObject()->AddComponent<NftBalanceBehaviour>();
    // Comes after the labels because SetParts takes all three. The component sits on the screen
    // itself, not on a label.
    screen->AddComponent<SelectedNftUpdater>()->SetParts(windowTitle, window, balance);
    AddScreenButtons(parent, ScreenButtons::ChooseNftAndDisconnect, disconnectConfirmation);
    return screen;
}

// In the not-connected screen's top-left corner, across from the panel's close button.
void AddBrowserHintButton(GameObject* screen, PopupBaseBehaviour* browserHint) {
    // Measured from the panel's centre: half the width to the left and half the height up, then
    // inset on both axes. A panel of 800 by 600 with an inset of 50 would give {-350, 250}.
    const Vector2 position{-OverlayLayout::PanelSize.x * 0.5f + OverlayLayout::CornerButtonInset,
                           OverlayLayout::PanelSize.y * 0.5f - OverlayLayout::CornerButtonInset};
    OverlayParts::ButtonObject("BrowserHintButton", screen->GetTransform(), position, OverlayLayout::HelpSize,
                               OverlayArt::Button(ButtonLook::Plain, OverlayLayout::HelpSize),
                               OverlayTexts::BrowserHintLabel)
        ->AddComponent<PopupOpenerBehaviour>()
        ->SetPopupToOpen(browserHint);
}

}  // namespace

void WalletScreensBuilder::Build(Transform* panel, const PopupsBuilder::Popups& popups,
                                 TarvixViewController::Screens& screens) {
    PopupBaseBehaviour* confirm = popups.disconnectConfirmation;
    screens.notConnected =
        ExplainingScreen(panel, OverlayTexts::NotConnected, ScreenButtons::Connect, AddressLine::None, confirm);
    screens.connectedNotPolygonChain = ExplainingScreen(panel, OverlayTexts::NotPolygonChain, ScreenButtons::Disconnect,
                                                        AddressLine::AnyChain, confirm);
    screens.connectedNoNftSelected = ExplainingScreen(
        panel, OverlayTexts::NoNftSelected, ScreenButtons::ChooseNftAndDisconnect, AddressLine::AnyChain, confirm);
    screens.connectedNftSelected = NftSelectedScreen(panel, confirm);
    screens.connectedHasNoNft =
        ExplainingScreen(panel, OverlayTexts::HasNoNft, ScreenButtons::Disconnect, AddressLine::AnyChain, confirm);
    // Only this screen gets the button, and it needs the pointer that the first assignment stored.
    AddBrowserHintButton(screens.notConnected, popups.browserHint);
    // The not-connected screen is left out on purpose of this list, which makes it the one shown
    // at the start. A further screen has to be added here, or it would start on top of or beneath
    // that one.
    for (GameObject* screen : {screens.connectedNotPolygonChain, screens.connectedNoNftSelected,
                               screens.connectedNftSelected, screens.connectedHasNoNft}) {
        screen->SetActive(false);
    }
}

}  // namespace Tarvix
