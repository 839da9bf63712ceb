#include "sdk/wallet/views/TarvixOverlayBuilder.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "sdk/core/TKLogger.h"
#include "sdk/wallet/views/CloseNftPanelBehaviour.h"
#include "sdk/wallet/views/CollapseBehaviour.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/CustomUIEvent.h"
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"
#include "sdk/wallet/views/DisconnectWalletPopup.h"
#include "sdk/wallet/views/DraggableRectTransform.h"
#include "sdk/wallet/views/ErrorPopup.h"
#include "sdk/wallet/views/InfiniteRotateBehaviour.h"
#include "sdk/wallet/views/MoveForBannerBehaviour.h"
#include "sdk/wallet/views/NftBalanceBehaviour.h"
#include "sdk/wallet/views/NftImageBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/NftSelectionPanelBehaviour.h"
#include "sdk/wallet/views/NoSupportedWalletPopup.h"
#include "sdk/wallet/views/OpenKelvoPanelUncollapsed.h"
#include "sdk/wallet/views/OpenYourBrowserPopup.h"
#include "sdk/wallet/views/PopupOpenerBehaviour.h"
#include "sdk/wallet/views/ProfilePictureBehaviour.h"
#include "sdk/wallet/views/SelectedNftUpdater.h"
#include "sdk/wallet/views/SendToUrlBehaviour.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "sdk/wallet/views/TarvixCollapsedWidget.h"
#include "sdk/wallet/views/TarvixTopSideWidget.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "sdk/wallet/views/UncollapseBehaviour.h"
#include "sdk/wallet/views/WalletAddressTextBehaviours.h"
#include "sdk/wallet/views/WalletServiceNoticeBehaviour.h"
#include "sdk/wallet/views/WalletStateVisibilityBehaviours.h"

namespace Tarvix {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::TexturePainter;
using engine::Transform;
using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kPanelSize{860.0f, 600.0f};
constexpr Vector2 kButtonSize{600.0f, 120.0f};
constexpr Vector2 kCloseSize{88.0f, 88.0f};
constexpr Vector2 kWidgetSize{132.0f, 132.0f};
constexpr Vector2 kNoticeSize{640.0f, 120.0f};
constexpr Vector2 kHalfButtonSize{360.0f, 110.0f};
constexpr Vector2 kGalleryCell{260.0f, 330.0f};
constexpr Vector2 kItemSize{236.0f, 310.0f};
constexpr Vector2 kPictureSize{200.0f, 200.0f};
constexpr int kGalleryColumns = 3;
constexpr Vector2 kPopupSize{800.0f, 560.0f};
constexpr Vector2 kHelpSize{88.0f, 88.0f};
constexpr Vector2 kTopBarSize{520.0f, 84.0f};
constexpr Vector2 kAddressSize{720.0f, 52.0f};
constexpr Vector2 kSpinnerSize{84.0f, 84.0f};
// A calm turn, once every 1.2 seconds.
constexpr float kSpinnerDegreesPerSecond = 300.0f;

constexpr Color kInk = Color::FromBytes(0x15, 0x1B, 0x2E);
constexpr Color kPanelTop = Color::FromBytes(0x26, 0x30, 0x52);
constexpr Color kPanelBottom = Color::FromBytes(0x1A, 0x21, 0x3B);
constexpr Color kPanelEdge = Color::FromBytes(0x5B, 0x6B, 0xB5);
constexpr Color kAccent = Color::FromBytes(0x7C, 0x5C, 0xFF);
constexpr Color kAccentDark = Color::FromBytes(0x5A, 0x3E, 0xD9);
constexpr Color kDanger = Color::FromBytes(0xE0, 0x4F, 0x5F);
constexpr Color kDangerDark = Color::FromBytes(0xB8, 0x36, 0x46);
constexpr Color kTitle = Color::FromBytes(0xFF, 0xFF, 0xFF);
constexpr Color kBody = Color::FromBytes(0xC9, 0xD1, 0xF0);
constexpr Color kBackdrop = Color::FromBytes(0x08, 0x0B, 0x16, 0x99);
constexpr Color kGold = Color::FromBytes(0xFF, 0xD3, 0x5C);
constexpr Color kConnected = Color::FromBytes(0x3D, 0xD6, 0x8C);

// The object name of one screen of the panel and what it says.
struct ScreenText {
    const char* name;
    const char* title;
    const char* explanation;
};

constexpr ScreenText kNotConnected{"NotConnected", "Connect your wallet",
                                   "Link a wallet on Polygon and your NFT earns tokens with every level you "
                                   "complete."};
constexpr ScreenText kNotPolygonChain{"ConnectedNotPolygonChain", "Wrong network",
                                      "Your wallet is on another network. Switch it to Polygon to earn tokens, or "
                                      "disconnect it."};
constexpr ScreenText kNoNftSelected{"ConnectedNoNftSelected", "Wallet connected",
                                    "Your wallet is linked. Pick one of your NFTs to start earning tokens."};
constexpr ScreenText kNftSelected{"ConnectedNftSelected", "Earning tokens",
                                  "Every level you complete earns tokens for your selected NFT."};
constexpr ScreenText kHasNoNft{"ConnectedHasNoNft", "No NFT found",
                               "This wallet holds no NFT for this game yet. Get one to start earning tokens."};
constexpr const char* kConnectLabel = "Connect wallet";
constexpr const char* kDisconnectLabel = "Disconnect";
constexpr const char* kChooseNftLabel = "Choose NFT";
constexpr const char* kBackLabel = "Back";
constexpr const char* kWalletServiceUnreachableText = "The wallet service cannot be reached. Trying again...";
// The wallet app's store pages, settings of the SDK's resource.
constexpr const char* kWalletStoreUrlIosSetting = "tarvix.wallet_store_url_ios";
constexpr const char* kWalletStoreUrlAndroidSetting = "tarvix.wallet_store_url_android";

// The object name of one popup and what it says.
struct PopupText {
    const char* name;
    const char* title;
    const char* body;
};

constexpr PopupText kErrorPopup{"ErrorPopup", "Oops", ""};
constexpr PopupText kNoWalletPopup{"NoSupportedWalletPopup", "No wallet app",
                                   "Install a supported wallet app to connect your wallet."};
constexpr PopupText kDisconnectPopup{"DisconnectWalletPopup", "Disconnect?",
                                     "Your NFT stops earning tokens until you connect again."};
constexpr PopupText kBrowserPopup{"OpenYourBrowserPopup", "Open your browser",
                                  "Finish connecting in your wallet app, then come back to the game."};

engine::Sprite SpriteOf(const std::shared_ptr<engine::Texture>& texture) { return engine::Sprite::FromTexture(texture); }

// Art drawn at the size it is shown, so the rounded corners keep their shape.
engine::Sprite PanelArt() {
    static const engine::Sprite sprite = [] {
        const int width = static_cast<int>(kPanelSize.x);
        const int height = static_cast<int>(kPanelSize.y);
        auto texture = TexturePainter::NewTexture(width, height);
        TexturePainter painter(*texture);
        const Rect card{4, 4, kPanelSize.x - 8, kPanelSize.y - 8};
        painter.FillRoundedRect(card, 40, engine::Paint::Linear({0, 0}, kPanelTop, {0, kPanelSize.y}, kPanelBottom));
        painter.StrokeRoundedRect(card, 40, 4, kPanelEdge);
        return SpriteOf(texture);
    }();
    return sprite;
}

engine::Sprite ButtonArt(Color top, Color bottom, Vector2 size) {
    auto texture = TexturePainter::NewTexture(static_cast<int>(size.x), static_cast<int>(size.y));
    TexturePainter painter(*texture);
    const float radius = size.y * 0.5f - 2;
    painter.FillRoundedRect(Rect{2, 6, size.x - 4, size.y - 8}, radius, bottom);
    painter.FillRoundedRect(Rect{2, 2, size.x - 4, size.y - 10}, radius,
                            engine::Paint::Linear({0, 0}, top, {0, size.y}, bottom));
    return SpriteOf(texture);
}

// The collapsed widget: a round badge with a wallet drawn on it.
engine::Sprite WidgetArt() {
    const Vector2 size = kWidgetSize;
    auto texture = TexturePainter::NewTexture(static_cast<int>(size.x), static_cast<int>(size.y));
    TexturePainter painter(*texture);
    const Vector2 centre{size.x * 0.5f, size.y * 0.5f};
    painter.SoftEllipse({centre.x, centre.y + 4}, {58, 58}, 6, Color{0, 0, 0, 0.35f});
    painter.FillCircle(centre, 58, engine::Paint::Linear({0, 0}, kAccent, {0, size.y}, kAccentDark));
    painter.StrokeEllipse(centre, {58, 58}, 4, kTitle);
    painter.FillRoundedRect(Rect{34, 44, 64, 46}, 8, kTitle);
    painter.FillRoundedRect(Rect{70, 58, 30, 18}, 6, kAccentDark);
    painter.FillCircle({80, 67}, 4, kGold);
    return SpriteOf(texture);
}

engine::Sprite NoticeArt() {
    auto texture = TexturePainter::NewTexture(static_cast<int>(kNoticeSize.x), static_cast<int>(kNoticeSize.y));
    TexturePainter painter(*texture);
    const Rect pill{4, 4, kNoticeSize.x - 8, kNoticeSize.y - 8};
    painter.FillRoundedRect(pill, kNoticeSize.y * 0.5f - 4, Color{kInk.r, kInk.g, kInk.b, 0.92f});
    painter.StrokeRoundedRect(pill, kNoticeSize.y * 0.5f - 4, 4, kGold);
    return SpriteOf(texture);
}

GameObject* RectObject(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                       Vector2 anchor = kCentre) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(kCentre);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

GameObject* Stretched(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    return object;
}

engine::Image* AddImage(GameObject* object, std::optional<engine::Sprite> sprite, Color color, bool raycastTarget) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::Text* Label(const std::string& name, Transform* parent, Vector2 position, Vector2 size, float fontSize,
                    Color color, bool bold, engine::Text::VerticalAlign verticalAlign) {
    auto* text = RectObject(name, parent, position, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetBold(bold);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetVerticalAlign(verticalAlign);
    text->SetRichTextEnabled(false);
    text->SetRaycastTarget(false);
    return text;
}

// A button with its label; the caller adds the behaviour.
GameObject* ButtonObject(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                         const engine::Sprite& art, const std::string& label) {
    GameObject* object = RectObject(name, parent, position, size);
    engine::Image* image = AddImage(object, art, Color::White(), true);
    object->AddComponent<engine::Button>()->SetTargetGraphic(image);
    if (!label.empty()) {
        Label("Label", object->GetTransform(), {0.0f, 4.0f}, size, 46.0f, kTitle, true,
              engine::Text::VerticalAlign::Middle)
            ->SetText(label);
    }
    return object;
}

// The buttons at the bottom of a screen.
enum class ScreenButtons { Connect, Disconnect, ChooseNftAndDisconnect };

const engine::Sprite& AccentButtonArt(Vector2 size) {
    static const engine::Sprite full = ButtonArt(kAccent, kAccentDark, kButtonSize);
    static const engine::Sprite half = ButtonArt(kAccent, kAccentDark, kHalfButtonSize);
    return size.x == kButtonSize.x ? full : half;
}

const engine::Sprite& DangerButtonArt(Vector2 size) {
    static const engine::Sprite full = ButtonArt(kDanger, kDangerDark, kButtonSize);
    static const engine::Sprite half = ButtonArt(kDanger, kDangerDark, kHalfButtonSize);
    return size.x == kButtonSize.x ? full : half;
}

// Opens the disconnect confirmation; its own button disconnects.
void DisconnectOpener(Transform* parent, Vector2 position, Vector2 size, const engine::Sprite& art,
                      PopupBaseBehaviour* confirmation) {
    ButtonObject("DisconnectButton", parent, position, size, art, kDisconnectLabel)
        ->AddComponent<PopupOpenerBehaviour>()
        ->SetPopupToOpen(confirmation);
}

// Below the connect button while no bridge answers.
void AddWalletServiceNotice(Transform* parent, Vector2 position) {
    engine::Text* notice = Label("WalletServiceNotice", parent, position, {760.0f, 36.0f}, 26.0f, kDanger, false,
                                 engine::Text::VerticalAlign::Middle);
    notice->SetText(kWalletServiceUnreachableText);
    notice->GetGameObject()->AddComponent<WalletServiceNoticeBehaviour>();
}

void AddScreenButtons(Transform* parent, ScreenButtons buttons, PopupBaseBehaviour* disconnectConfirmation) {
    constexpr float y = -190.0f;
    switch (buttons) {
        case ScreenButtons::Connect:
            ButtonObject("ConnectButton", parent, {0.0f, y}, kButtonSize, AccentButtonArt(kButtonSize), kConnectLabel)
                ->AddComponent<ConnectWalletBehaviour>();
            AddWalletServiceNotice(parent, {0.0f, y - 84.0f});
            break;
        case ScreenButtons::Disconnect:
            DisconnectOpener(parent, {0.0f, y}, kButtonSize, DangerButtonArt(kButtonSize), disconnectConfirmation);
            break;
        case ScreenButtons::ChooseNftAndDisconnect:
            ButtonObject("ChooseNftButton", parent, {-195.0f, y}, kHalfButtonSize, AccentButtonArt(kHalfButtonSize),
                         kChooseNftLabel)
                ->AddComponent<NftSelectionPanelBehaviour>();
            DisconnectOpener(parent, {195.0f, y}, kHalfButtonSize, DangerButtonArt(kHalfButtonSize),
                             disconnectConfirmation);
            break;
    }
}

engine::Sprite AddressPillArt() {
    static const engine::Sprite sprite = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kAddressSize.x), static_cast<int>(kAddressSize.y));
        TexturePainter painter(*texture);
        painter.FillRoundedRect(Rect{0, 0, kAddressSize.x, kAddressSize.y}, kAddressSize.y * 0.5f,
                                Color{kInk.r, kInk.g, kInk.b, 0.8f});
        painter.FillCircle({kAddressSize.y * 0.5f, kAddressSize.y * 0.5f}, 9, kConnected);
        return SpriteOf(texture);
    }();
    return sprite;
}

// Which connections the address line under a screen's title follows.
enum class AddressLine { None, AnyChain, PolygonOnly };

// The connected wallet's address under the title; it keeps the last address after a
// disconnection, while the screens switch.
void AddAddressLine(Transform* screen, AddressLine line) {
    if (line == AddressLine::None) {
        return;
    }
    GameObject* pill = RectObject("WalletAddress", screen, {0.0f, 128.0f}, kAddressSize);
    AddImage(pill, AddressPillArt(), Color::White(), false);
    // Clear of the dot at the pill's left end.
    engine::Text* address = Label("Address", pill->GetTransform(), {20.0f, 1.0f},
                                  {kAddressSize.x - 60.0f, kAddressSize.y}, 24.0f, kBody, false,
                                  engine::Text::VerticalAlign::Middle);
    if (line == AddressLine::AnyChain) {
        pill->AddComponent<ConnectedWalletTextBehaviour>()->SetConnectedWalletAddressText(address);
    } else {
        address->GetGameObject()->AddComponent<WalletAddressBehaviour>();
    }
}

// One screen of the panel, filling it: its title, the wallet's address on connected screens, its
// explanation and its buttons.
GameObject* Screen(Transform* panel, const ScreenText& text, ScreenButtons buttons, AddressLine addressLine,
                   PopupBaseBehaviour* disconnectConfirmation) {
    GameObject* screen = Stretched(text.name, panel);
    Transform* parent = screen->GetTransform();
    Label("Title", parent, {0.0f, 200.0f}, {760.0f, 80.0f}, 56.0f, kTitle, true, engine::Text::VerticalAlign::Middle)
        ->SetText(text.title);
    AddAddressLine(parent, addressLine);
    const float explanationY = addressLine == AddressLine::None ? 15.0f : -20.0f;
    Label("Explanation", parent, {0.0f, explanationY}, {700.0f, 200.0f}, 40.0f, kBody, false,
          engine::Text::VerticalAlign::Top)
        ->SetText(text.explanation);
    AddScreenButtons(parent, buttons, disconnectConfirmation);
    return screen;
}

// The stand-in for a picture: a person's outline on a dark card.
engine::Sprite PlaceholderPictureArt() {
    static const engine::Sprite sprite = [] {
        const int side = static_cast<int>(kPictureSize.x);
        auto texture = TexturePainter::NewTexture(side, side);
        TexturePainter painter(*texture);
        painter.FillRoundedRect(Rect{0, 0, kPictureSize.x, kPictureSize.y}, 24, kInk);
        painter.FillCircle({kPictureSize.x * 0.5f, 78}, 38, kPanelEdge);
        painter.FillEllipse({kPictureSize.x * 0.5f, 176}, {66, 50}, kPanelEdge);
        return SpriteOf(texture);
    }();
    return sprite;
}

// Where the picture will be: an empty card the loading wheel turns on.
engine::Sprite LoadingCardArt() {
    static const engine::Sprite sprite = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kPictureSize.x), static_cast<int>(kPictureSize.y));
        TexturePainter painter(*texture);
        painter.FillRoundedRect(Rect{0, 0, kPictureSize.x, kPictureSize.y}, 24, kPanelTop);
        return SpriteOf(texture);
    }();
    return sprite;
}

// Dots on a ring, fading round it: turned, it reads as a loading wheel.
engine::Sprite SpinnerArt() {
    static const engine::Sprite sprite = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kSpinnerSize.x), static_cast<int>(kSpinnerSize.y));
        TexturePainter painter(*texture);
        constexpr int dots = 10;
        const Vector2 centre{kSpinnerSize.x * 0.5f, kSpinnerSize.y * 0.5f};
        for (int dot = 0; dot < dots; ++dot) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(dot) / dots;
            const Vector2 at{centre.x + 32.0f * std::sin(angle), centre.y - 32.0f * std::cos(angle)};
            const float strength = 0.2f + 0.8f * static_cast<float>(dot) / (dots - 1);
            painter.FillCircle(at, 4.0f + 3.0f * strength, Color{kTitle.r, kTitle.g, kTitle.b, strength});
        }
        return SpriteOf(texture);
    }();
    return sprite;
}

engine::Sprite ItemArt() {
    static const engine::Sprite sprite = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kItemSize.x), static_cast<int>(kItemSize.y));
        TexturePainter painter(*texture);
        painter.FillRoundedRect(Rect{2, 2, kItemSize.x - 4, kItemSize.y - 4}, 24, kInk);
        painter.StrokeRoundedRect(Rect{2, 2, kItemSize.x - 4, kItemSize.y - 4}, 24, 3, kPanelEdge);
        return SpriteOf(texture);
    }();
    return sprite;
}

engine::Sprite SelectionMarkerArt() {
    static const engine::Sprite sprite = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kItemSize.x), static_cast<int>(kItemSize.y));
        TexturePainter painter(*texture);
        painter.StrokeRoundedRect(Rect{3, 3, kItemSize.x - 6, kItemSize.y - 6}, 24, 6, kGold);
        painter.FillCircle({kItemSize.x - 30, 30}, 18, kGold);
        return SpriteOf(texture);
    }();
    return sprite;
}

engine::Text* LeftLabel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, float fontSize,
                        Color color, bool bold) {
    engine::Text* text = Label(name, parent, position, size, fontSize, color, bold, engine::Text::VerticalAlign::Middle);
    text->SetAlignment(engine::TextAlign::Left);
    return text;
}

// The selected-NFT screen: the NFT's picture, its remaining rewarding window and its balance.
GameObject* NftSelectedScreen(Transform* panel, PopupBaseBehaviour* disconnectConfirmation) {
    GameObject* screen = Stretched(kNftSelected.name, panel);
    Transform* parent = screen->GetTransform();
    Label("Title", parent, {0.0f, 200.0f}, {760.0f, 80.0f}, 56.0f, kTitle, true, engine::Text::VerticalAlign::Middle)
        ->SetText(kNftSelected.title);
    AddAddressLine(parent, AddressLine::PolygonOnly);
    GameObject* picture = RectObject("ProfilePicture", parent, {-240.0f, -5.0f}, kPictureSize);
    AddImage(picture, PlaceholderPictureArt(), Color::White(), false);
    picture->AddComponent<ProfilePictureBehaviour>()->SetDefaultProfilePicture(PlaceholderPictureArt());

    constexpr float x = 130.0f;
    constexpr Vector2 line{440.0f, 52.0f};
    engine::Text* windowTitle = LeftLabel("RemainingTitle", parent, {x, 68.0f}, line, 36.0f, kBody, false);
    windowTitle->SetText("Rewarding window");
    engine::Text* window = LeftLabel("RemainingWindow", parent, {x, 22.0f}, line, 46.0f, kTitle, true);
    LeftLabel("BalanceTitle", parent, {x, -32.0f}, line, 36.0f, kBody, false)->SetText("Balance");
    engine::Text* balance = LeftLabel("NftBalance", parent, {x, -78.0f}, line, 46.0f, kGold, true);
    balance->GetGameObject()->AddComponent<NftBalanceBehaviour>();
    screen->AddComponent<SelectedNftUpdater>()->SetParts(windowTitle, window, balance);
    AddScreenButtons(parent, ScreenButtons::ChooseNftAndDisconnect, disconnectConfirmation);
    return screen;
}

// The gallery's item template: the loading look until it is filled, then the NFT's picture,
// window and balance; the marker shows on the selected item.
NftImageBehaviour* GalleryItemTemplate(Transform* content) {
    GameObject* item = RectObject("NftItem", content, {0.0f, 0.0f}, kItemSize);
    item->SetActive(false);
    engine::Image* background = AddImage(item, ItemArt(), Color::White(), true);
    item->AddComponent<engine::Button>()->SetTargetGraphic(background);
    Transform* parent = item->GetTransform();

    GameObject* loading = Stretched("Loading", parent);
    GameObject* loadingPicture = RectObject("LoadingPicture", loading->GetTransform(), {0.0f, 35.0f}, kPictureSize);
    AddImage(loadingPicture, LoadingCardArt(), Color::White(), false);
    GameObject* spinner = RectObject("Spinner", loadingPicture->GetTransform(), {0.0f, 0.0f}, kSpinnerSize);
    AddImage(spinner, SpinnerArt(), Color::White(), false);
    spinner->AddComponent<InfiniteRotateBehaviour>()->SetRotationSpeed(kSpinnerDegreesPerSecond);
    Label("LoadingText", loading->GetTransform(), {0.0f, -110.0f}, {220.0f, 50.0f}, 34.0f, kBody, false,
          engine::Text::VerticalAlign::Middle)
        ->SetText("Loading...");

    GameObject* loaded = Stretched("Loaded", parent);
    GameObject* picture = RectObject("NftPicture", loaded->GetTransform(), {0.0f, 35.0f}, kPictureSize);
    NftImageBehaviour::Parts parts;
    parts.nftImage = AddImage(picture, std::nullopt, Color::White(), false);
    parts.nftBalanceText = Label("NftBalance", loaded->GetTransform(), {0.0f, -95.0f}, {220.0f, 44.0f}, 36.0f, kGold,
                                 true, engine::Text::VerticalAlign::Middle);
    parts.remainingWindowText = Label("RemainingWindow", loaded->GetTransform(), {0.0f, -133.0f}, {220.0f, 36.0f},
                                      30.0f, kBody, false, engine::Text::VerticalAlign::Middle);
    GameObject* marker = Stretched("SelectionMarker", parent);
    AddImage(marker, SelectionMarkerArt(), Color::White(), false);
    parts.selectionMarker = marker;
    parts.loaded = loaded;
    parts.loading = loading;
    auto* behaviour = item->AddComponent<NftImageBehaviour>();
    behaviour->SetParts(parts);
    return behaviour;
}

// The NFT list: a title, the scrolling gallery and the way back.
GameObject* NftListScreen(Transform* panel, NftImagesView*& gallery) {
    GameObject* screen = Stretched("NftsList", panel);
    Transform* parent = screen->GetTransform();
    Label("Title", parent, {0.0f, 230.0f}, {600.0f, 70.0f}, 52.0f, kTitle, true, engine::Text::VerticalAlign::Middle)
        ->SetText("Your NFTs");
    ButtonObject("BackButton", parent, {-300.0f, 230.0f}, {180.0f, 88.0f},
                 ButtonArt(Color::FromBytes(0x3A, 0x45, 0x70), Color::FromBytes(0x2C, 0x35, 0x5A), {180.0f, 88.0f}),
                 kBackLabel)
        ->AddComponent<CloseNftPanelBehaviour>();

    GameObject* viewport = RectObject("Gallery", parent, {0.0f, -45.0f}, {kGalleryCell.x * kGalleryColumns, 470.0f});
    AddImage(viewport, std::nullopt, Color::Clear(), true);
    viewport->AddComponent<engine::RectMask>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    GameObject* content = RectObject("Content", viewport->GetTransform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    contentRect->SetPivot({0.5f, 1.0f});
    scroll->SetContent(contentRect);

    gallery = screen->AddComponent<NftImagesView>();
    gallery->SetParts(GalleryItemTemplate(content->GetTransform()), contentRect, kGalleryCell, kGalleryColumns);
    engine::Text* capNotice = Label("CapNotice", parent, {0.0f, 188.0f}, {700.0f, 28.0f}, 24.0f, kGold, false,
                                    engine::Text::VerticalAlign::Middle);
    capNotice->GetGameObject()->SetActive(false);
    gallery->SetCapNotice(capNotice);
    return screen;
}

GameObject* CloseButton(Transform* panel) {
    static const engine::Sprite art = ButtonArt(Color::FromBytes(0x3A, 0x45, 0x70), Color::FromBytes(0x2C, 0x35, 0x5A),
                                                kCloseSize);
    const Vector2 position{kPanelSize.x * 0.5f - 70.0f, kPanelSize.y * 0.5f - 70.0f};
    GameObject* close = ButtonObject("CloseButton", panel, position, kCloseSize, art, "");
    Label("Cross", close->GetTransform(), {0.0f, 2.0f}, kCloseSize, 54.0f, kTitle, true,
          engine::Text::VerticalAlign::Middle)
        ->SetText("X");
    close->AddComponent<CollapseBehaviour>();
    return close;
}

// The notice's duration, a setting; a value that is not a positive number of seconds is
// reported and the default is used instead.
float RewardNoticeSeconds() {
    const double seconds = engine::Settings::GetDouble(TarvixOverlayBuilder::RewardNoticeSecondsSetting,
                                                       TarvixOverlayBuilder::DefaultRewardNoticeSeconds);
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        TKLogger::LogError(std::string(TarvixOverlayBuilder::RewardNoticeSecondsSetting) +
                           " must be a positive number of seconds; using " +
                           std::to_string(TarvixOverlayBuilder::DefaultRewardNoticeSeconds));
        return TarvixOverlayBuilder::DefaultRewardNoticeSeconds;
    }
    return static_cast<float>(seconds);
}

RewardBehaviour* RewardNoticeTemplate(Transform* canvas) {
    GameObject* notice = RectObject("RewardNotice", canvas, {0.0f, 560.0f}, kNoticeSize);
    notice->SetActive(false);
    AddImage(notice, NoticeArt(), Color::White(), false);
    auto* group = notice->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    engine::Text* amount = Label("RewardAmount", notice->GetTransform(), {0.0f, 2.0f}, kNoticeSize, 48.0f, kGold, true,
                                 engine::Text::VerticalAlign::Middle);
    auto* reward = notice->AddComponent<RewardBehaviour>();
    reward->SetParts(amount, group, RewardNoticeSeconds());
    return reward;
}

// A popup's card in the middle of the container: title, text and a close button; the caller
// adds the popup behaviour and whatever else the popup offers.
GameObject* PopupCard(Transform* container, const PopupText& text, const std::string& closeLabel, engine::Text*& body) {
    static const engine::Sprite card = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kPopupSize.x), static_cast<int>(kPopupSize.y));
        TexturePainter painter(*texture);
        const Rect rect{4, 4, kPopupSize.x - 8, kPopupSize.y - 8};
        painter.FillRoundedRect(rect, 40, engine::Paint::Linear({0, 0}, kPanelTop, {0, kPopupSize.y}, kPanelBottom));
        painter.StrokeRoundedRect(rect, 40, 4, kGold);
        return SpriteOf(texture);
    }();
    GameObject* popup = RectObject(text.name, container, {0.0f, 0.0f}, kPopupSize);
    popup->SetActive(false);
    AddImage(popup, card, Color::White(), true);
    Transform* parent = popup->GetTransform();
    Label("Title", parent, {0.0f, 185.0f}, {700.0f, 80.0f}, 54.0f, kTitle, true, engine::Text::VerticalAlign::Middle)
        ->SetText(text.title);
    body = Label("Body", parent, {0.0f, 20.0f}, {680.0f, 200.0f}, 40.0f, kBody, false, engine::Text::VerticalAlign::Top);
    body->SetText(text.body);
    ButtonObject("CloseButton", parent, {0.0f, -180.0f}, kHalfButtonSize,
                 ButtonArt(Color::FromBytes(0x3A, 0x45, 0x70), Color::FromBytes(0x2C, 0x35, 0x5A), kHalfButtonSize),
                 closeLabel);
    return popup;
}

engine::Button* CloseButtonOf(GameObject* popup) {
    for (engine::Button* button : popup->GetComponentsInChildren<engine::Button>(true)) {
        if (button->GetGameObject()->Name() == "CloseButton") {
            return button;
        }
    }
    return nullptr;
}

// The popups and their container, which covers the screen while one is open.
struct Popups {
    PopupBaseBehaviour* disconnectConfirmation = nullptr;
    PopupBaseBehaviour* browserHint = nullptr;
};

Popups BuildPopups(GameObject* container) {
    Transform* parent = container->GetTransform();
    engine::Text* body = nullptr;

    GameObject* error = PopupCard(parent, kErrorPopup, "OK", body);
    auto* errorPopup = error->AddComponent<ErrorPopup>();
    errorPopup->SetErrorDescription(body);
    errorPopup->SetCloseButton(CloseButtonOf(error));

    GameObject* noWallet = PopupCard(parent, kNoWalletPopup, "Close", body);
    noWallet->AddComponent<NoSupportedWalletPopup>()->SetCloseButton(CloseButtonOf(noWallet));
    CloseButtonOf(noWallet)->GetGameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({195.0f, -180.0f});
    ButtonObject("StoreButton", noWallet->GetTransform(), {-195.0f, -180.0f}, kHalfButtonSize,
                 AccentButtonArt(kHalfButtonSize), "Get the app")
        ->AddComponent<SendToUrlBehaviour>()
        ->SetUrls(engine::Settings::GetString(kWalletStoreUrlIosSetting),
                  engine::Settings::GetString(kWalletStoreUrlAndroidSetting));

    GameObject* disconnect = PopupCard(parent, kDisconnectPopup, "Cancel", body);
    auto* disconnectPopup = disconnect->AddComponent<DisconnectWalletPopup>();
    disconnectPopup->SetCloseButton(CloseButtonOf(disconnect));
    CloseButtonOf(disconnect)->GetGameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-195.0f, -180.0f});
    ButtonObject("DisconnectButton", disconnect->GetTransform(), {195.0f, -180.0f}, kHalfButtonSize,
                 DangerButtonArt(kHalfButtonSize), kDisconnectLabel)
        ->AddComponent<DisconnectWalletBehaviour>();

    GameObject* browser = PopupCard(parent, kBrowserPopup, "OK", body);
    auto* browserPopup = browser->AddComponent<OpenYourBrowserPopup>();
    browserPopup->SetCloseButton(CloseButtonOf(browser));
    return {disconnectPopup, browserPopup};
}

// The collapsed widget: a badge that opens the panel, with a dot while a wallet is connected on
// Polygon; the player can drag it out of the way.
void CollapsedWidget(Transform* parent) {
    GameObject* widget = RectObject("TarvixCollapsedWidget", parent, {100.0f, -190.0f}, kWidgetSize, kTopLeft);
    engine::Image* widgetImage = AddImage(widget, WidgetArt(), Color::White(), true);
    widget->AddComponent<engine::Button>()->SetTargetGraphic(widgetImage);
    widget->AddComponent<UncollapseBehaviour>();
    widget->AddComponent<TarvixCollapsedWidget>();
    widget->AddComponent<CustomUIEvent>()->SetEvent(TarvixOverlayBuilder::OverlayOpenedEvent,
                                                    {{"source", "collapsed_widget"}});
    widget->AddComponent<DraggableRectTransform>()->SetToggleButtonRectTransform(
        widget->GetComponent<engine::RectTransform>());
    static const engine::Sprite dotArt = [] {
        auto texture = TexturePainter::NewTexture(32, 32);
        TexturePainter painter(*texture);
        painter.FillCircle({16, 16}, 15, kTitle);
        painter.FillCircle({16, 16}, 11, kConnected);
        return SpriteOf(texture);
    }();
    GameObject* dot = RectObject("ConnectedDot", widget->GetTransform(), {44.0f, 44.0f}, {32.0f, 32.0f});
    AddImage(dot, dotArt, Color::White(), false);
    dot->AddComponent<ActivateUponWalletConnect>();
}

engine::Sprite TopBarArt() {
    static const engine::Sprite sprite = [] {
        auto texture = TexturePainter::NewTexture(static_cast<int>(kTopBarSize.x), static_cast<int>(kTopBarSize.y));
        TexturePainter painter(*texture);
        const Rect bar{4, 4, kTopBarSize.x - 8, kTopBarSize.y - 8};
        const float radius = bar.height * 0.5f;
        painter.FillRoundedRect(bar, radius,
                                engine::Paint::Linear({0, 0}, kPanelTop, {0, kTopBarSize.y}, kPanelBottom));
        painter.StrokeRoundedRect(bar, radius, 3, kPanelEdge);
        // The SDK's badge at the left end, a coin at the right end by the balance.
        painter.FillCircle({radius + 4, radius + 4}, radius - 12,
                           engine::Paint::Linear({0, 0}, kAccent, {0, kTopBarSize.y}, kAccentDark));
        const Vector2 coin{kTopBarSize.x - radius - 4, radius + 4};
        painter.FillCircle(coin, 15, kGold);
        painter.StrokeEllipse(coin, {9, 9}, 3, Color::FromBytes(0xC9, 0x98, 0x1E));
        return SpriteOf(texture);
    }();
    return sprite;
}

// The top-side widget, hidden until the game switches it on: a slim bar near the top centre,
// below the game's own top bar, with the SDK's name and the selected NFT's balance, or a hint to
// choose one. A tap on it opens the panel.
TarvixTopSideWidget* TopSideWidget(Transform* canvas) {
    GameObject* bar = RectObject("TarvixTopSideWidget", canvas, {0.0f, -262.0f}, kTopBarSize, {0.5f, 1.0f});
    bar->SetActive(false);
    engine::Image* barImage = AddImage(bar, TopBarArt(), Color::White(), true);
    bar->AddComponent<engine::Button>()->SetTargetGraphic(barImage);
    bar->AddComponent<OpenKelvoPanelUncollapsed>();
    Transform* parent = bar->GetTransform();
    LeftLabel("Name", parent, {-100.0f, 1.0f}, {140.0f, kTopBarSize.y}, 34.0f, kTitle, true)->SetText("Tarvix");
    engine::Text* balance = Label("NftBalance", parent, {60.0f, 1.0f}, {260.0f, kTopBarSize.y}, 36.0f, kGold, true,
                                  engine::Text::VerticalAlign::Middle);
    balance->SetAlignment(engine::TextAlign::Right);
    balance->GetGameObject()->AddComponent<NftBalanceBehaviour>();
    balance->GetGameObject()->AddComponent<ActivateUponNftSelection>();
    engine::Text* hint = Label("ChooseNftHint", parent, {60.0f, 1.0f}, {260.0f, kTopBarSize.y}, 28.0f, kBody, false,
                               engine::Text::VerticalAlign::Middle);
    hint->SetAlignment(engine::TextAlign::Right);
    hint->SetText("Choose an NFT");
    hint->GetGameObject()->AddComponent<DeactivateUponNftSelection>();
    return bar->AddComponent<TarvixTopSideWidget>();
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
    GameObject* bannerSafeArea = Stretched("BannerSafeArea", canvasTransform);
    bannerSafeArea->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    bannerSafeArea->AddComponent<MoveForBannerBehaviour>();
    CollapsedWidget(bannerSafeArea->GetTransform());
    TarvixTopSideWidget* topSideWidget = TopSideWidget(canvasTransform);

    // The backdrop takes the taps around the panel, so the game below does not get them.
    GameObject* overlay = Stretched("TarvixOverlay", canvasTransform);
    overlay->SetActive(false);
    AddImage(overlay, std::nullopt, kBackdrop, true);
    GameObject* panel = RectObject("Panel", overlay->GetTransform(), {0.0f, 0.0f}, kPanelSize);
    AddImage(panel, PanelArt(), Color::White(), true);
    Transform* panelTransform = panel->GetTransform();

    TarvixViewController::Screens screens;
    // Above the panel, so a popup covers it.
    GameObject* popupsContainer = Stretched("TarvixPopups", canvasTransform);
    popupsContainer->SetActive(false);
    AddImage(popupsContainer, std::nullopt, kBackdrop, true);
    const Popups popups = BuildPopups(popupsContainer);

    NftImagesView* gallery = nullptr;
    PopupBaseBehaviour* confirm = popups.disconnectConfirmation;
    screens.notConnected = Screen(panelTransform, kNotConnected, ScreenButtons::Connect, AddressLine::None, confirm);
    screens.connectedNotPolygonChain =
        Screen(panelTransform, kNotPolygonChain, ScreenButtons::Disconnect, AddressLine::AnyChain, confirm);
    screens.connectedNoNftSelected = Screen(panelTransform, kNoNftSelected, ScreenButtons::ChooseNftAndDisconnect,
                                            AddressLine::AnyChain, confirm);
    screens.connectedNftSelected = NftSelectedScreen(panelTransform, confirm);
    screens.connectedHasNoNft =
        Screen(panelTransform, kHasNoNft, ScreenButtons::Disconnect, AddressLine::AnyChain, confirm);
    static const engine::Sprite helpArt =
        ButtonArt(Color::FromBytes(0x3A, 0x45, 0x70), Color::FromBytes(0x2C, 0x35, 0x5A), kHelpSize);
    ButtonObject("BrowserHintButton", screens.notConnected->GetTransform(),
                 {-kPanelSize.x * 0.5f + 70.0f, kPanelSize.y * 0.5f - 70.0f}, kHelpSize, helpArt, "?")
        ->AddComponent<PopupOpenerBehaviour>()
        ->SetPopupToOpen(popups.browserHint);
    screens.nftsList = NftListScreen(panelTransform, gallery);
    for (GameObject* screen : {screens.connectedNotPolygonChain, screens.connectedNoNftSelected,
                               screens.connectedNftSelected, screens.connectedHasNoNft, screens.nftsList}) {
        screen->SetActive(false);
    }
    CloseButton(panelTransform);

    auto* viewController = overlay->AddComponent<TarvixViewController>();
    viewController->SetScreens(screens);
    viewController->SetNftImagesView(gallery);
    viewController->SetPopupsContainer(popupsContainer);
    viewController->SetTopSideWidget(topSideWidget);
    viewController->SetRewardTemplate(RewardNoticeTemplate(canvasTransform));
    return viewController;
}

}  // namespace Tarvix
