/*
 * Assembles the wallet popups as one tree of UI objects: a stretched container with a backdrop,
 * and four cards inside it. BuildCard makes the parts the cards share and hands back pointers to
 * them. Build then adds the behaviour that drives each card, wires its close button to it, and
 * adds a second button where the popup offers an action. The container comes first because each
 * card is parented to it.
 */
#include "sdk/wallet/views/overlay/PopupsBuilder.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"
#include "sdk/wallet/views/DisconnectWalletPopup.h"
#include "sdk/wallet/views/ErrorPopup.h"
#include "sdk/wallet/views/NoSupportedWalletPopup.h"
#include "sdk/wallet/views/OpenYourBrowserPopup.h"
#include "sdk/wallet/views/SendToUrlBehaviour.h"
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

// The height of a popup's buttons.
constexpr float kButtonY = -180.0f;

// A popup's card in the middle of the container, hidden: title, text and a close button at
// closeX, aside where the popup offers a second button.
struct PopupCard {
    // These are plain pointers into the UI tree; nothing is freed when a PopupCard goes out of
    // scope.
    GameObject* popup;
    engine::Text* body;
    engine::Button* closeButton;
};

PopupCard BuildCard(Transform* container, const OverlayTexts::Popup& text, float closeX = 0.0f) {
    GameObject* popup = OverlayParts::RectObject(text.name, container, {0.0f, 0.0f}, OverlayLayout::PopupSize);
    // The card is switched off on its own besides the container, so showing the container does not
    // bring up all four cards at once.
    popup->SetActive(false);
    OverlayParts::AddImage(popup, OverlayArt::PopupCard(), engine::Color::White(), true);
    Transform* parent = popup->GetTransform();
    OverlayParts::Label("Title", parent, {0.0f, 185.0f}, {700.0f, 80.0f}, 54.0f, OverlayPalette::Title, true,
                        engine::Text::VerticalAlign::Middle)
        ->SetText(text.title);
    // Top alignment keeps the first line at the same height however many lines the text takes.
    engine::Text* body = OverlayParts::Label("Body", parent, {0.0f, 20.0f}, {680.0f, 200.0f}, 40.0f,
                                             OverlayPalette::Body, false, engine::Text::VerticalAlign::Top);
    body->SetText(text.body);
    GameObject* close = OverlayParts::ButtonObject(
        "CloseButton", parent, {closeX, kButtonY}, OverlayLayout::HalfButtonSize,
        OverlayArt::Button(OverlayArt::ButtonLook::Plain, OverlayLayout::HalfButtonSize), text.closeLabel);
    return {popup, body, close->GetComponent<engine::Button>()};
}

}  // namespace

PopupsBuilder::Popups PopupsBuilder::Build(Transform* canvas) {
    Popups popups;
    popups.container = OverlayParts::Stretched("TarvixPopups", canvas);
    popups.container->SetActive(false);
    OverlayParts::AddImage(popups.container, std::nullopt, OverlayPalette::Backdrop, true);
    Transform* parent = popups.container->GetTransform();

    // This is the one popup whose behaviour is given the body label; the other three keep the text
    // that BuildCard set.
    const PopupCard error = BuildCard(parent, OverlayTexts::Error);
    auto* errorPopup = error.popup->AddComponent<ErrorPopup>();
    errorPopup->SetErrorDescription(error.body);
    errorPopup->SetCloseButton(error.closeButton);

    // The close button sits at plus HalfButtonOffsetX and the store button at minus the same
    // value, so the pair mirrors about the card's centre at one height.
    const PopupCard noWallet = BuildCard(parent, OverlayTexts::NoWallet, OverlayLayout::HalfButtonOffsetX);
    noWallet.popup->AddComponent<NoSupportedWalletPopup>()->SetCloseButton(noWallet.closeButton);
    // Both store addresses are read when the popups are built and handed over together; no
    // platform is chosen here.
    OverlayParts::ButtonObject("StoreButton", noWallet.popup->GetTransform(),
                               {-OverlayLayout::HalfButtonOffsetX, kButtonY}, OverlayLayout::HalfButtonSize,
                               OverlayArt::Button(OverlayArt::ButtonLook::Accent, OverlayLayout::HalfButtonSize),
                               OverlayTexts::GetWalletAppLabel)
        ->AddComponent<SendToUrlBehaviour>()
        ->SetUrls(engine::Settings::GetString(WalletStoreUrlIosSetting),
                  engine::Settings::GetString(WalletStoreUrlAndroidSetting));

    // The sides are swapped compared with the missing-wallet card: closing is at minus the offset
    // and the action at plus.
    const PopupCard disconnect =
        BuildCard(parent, OverlayTexts::DisconnectConfirmation, -OverlayLayout::HalfButtonOffsetX);
    // Kept in the result, like the browser hint, because the wallet screens' opener buttons need a
    // pointer to it. The error and missing-wallet popups are not returned.
    popups.disconnectConfirmation = disconnect.popup->AddComponent<DisconnectWalletPopup>();
    popups.disconnectConfirmation->SetCloseButton(disconnect.closeButton);
    // This button carries the behaviour that disconnects, while the button of the same name on the
    // wallet screens opens this popup.
    OverlayParts::ButtonObject("DisconnectButton", disconnect.popup->GetTransform(),
                               {OverlayLayout::HalfButtonOffsetX, kButtonY}, OverlayLayout::HalfButtonSize,
                               OverlayArt::Button(OverlayArt::ButtonLook::Danger, OverlayLayout::HalfButtonSize),
                               OverlayTexts::DisconnectLabel)
        ->AddComponent<DisconnectWalletBehaviour>();

    const PopupCard browser = BuildCard(parent, OverlayTexts::BrowserHint);
    popups.browserHint = browser.popup->AddComponent<OpenYourBrowserPopup>();
    popups.browserHint->SetCloseButton(browser.closeButton);
    return popups;
}

}  // namespace Tarvix
