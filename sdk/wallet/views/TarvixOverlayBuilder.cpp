#include "sdk/wallet/views/TarvixOverlayBuilder.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/wallet/views/CollapseBehaviour.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "sdk/wallet/views/TarvixCollapsedWidget.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "sdk/wallet/views/UncollapseBehaviour.h"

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

// One screen of the panel, filling it: its title, its explanation and its button.
GameObject* Screen(Transform* panel, const ScreenText& text, bool connectButton) {
    GameObject* screen = Stretched(text.name, panel);
    Transform* parent = screen->GetTransform();
    Label("Title", parent, {0.0f, 200.0f}, {760.0f, 80.0f}, 56.0f, kTitle, true, engine::Text::VerticalAlign::Middle)
        ->SetText(text.title);
    Label("Explanation", parent, {0.0f, 15.0f}, {700.0f, 220.0f}, 40.0f, kBody, false, engine::Text::VerticalAlign::Top)
        ->SetText(text.explanation);
    if (connectButton) {
        static const engine::Sprite art = ButtonArt(kAccent, kAccentDark, kButtonSize);
        ButtonObject("ConnectButton", parent, {0.0f, -190.0f}, kButtonSize, art, kConnectLabel)
            ->AddComponent<ConnectWalletBehaviour>();
    } else {
        static const engine::Sprite art = ButtonArt(kDanger, kDangerDark, kButtonSize);
        ButtonObject("DisconnectButton", parent, {0.0f, -190.0f}, kButtonSize, art, kDisconnectLabel)
            ->AddComponent<DisconnectWalletBehaviour>();
    }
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

RewardBehaviour* RewardNoticeTemplate(Transform* canvas) {
    GameObject* notice = RectObject("RewardNotice", canvas, {0.0f, 520.0f}, kNoticeSize);
    notice->SetActive(false);
    AddImage(notice, NoticeArt(), Color::White(), false);
    auto* group = notice->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    engine::Text* amount = Label("RewardAmount", notice->GetTransform(), {0.0f, 2.0f}, kNoticeSize, 48.0f, kGold, true,
                                 engine::Text::VerticalAlign::Middle);
    auto* reward = notice->AddComponent<RewardBehaviour>();
    reward->SetParts(amount, group, TarvixOverlayBuilder::RewardNoticeSeconds);
    return reward;
}

}  // namespace

TarvixViewController* TarvixOverlayBuilder::Build(Transform& sdkObject) {
    GameObject* root = GameObject::Create("TarvixCanvas", &sdkObject);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(1.0f);
    canvas->SetSortingOrder(CanvasSortingOrder);
    Transform* canvasTransform = root->GetTransform();

    GameObject* widget = RectObject("TarvixCollapsedWidget", canvasTransform, {100.0f, -190.0f}, kWidgetSize, kTopLeft);
    engine::Image* widgetImage = AddImage(widget, WidgetArt(), Color::White(), true);
    widget->AddComponent<engine::Button>()->SetTargetGraphic(widgetImage);
    widget->AddComponent<UncollapseBehaviour>();
    widget->AddComponent<TarvixCollapsedWidget>();

    // The backdrop takes the taps around the panel, so the game below does not get them.
    GameObject* overlay = Stretched("TarvixOverlay", canvasTransform);
    overlay->SetActive(false);
    AddImage(overlay, std::nullopt, kBackdrop, true);
    GameObject* panel = RectObject("Panel", overlay->GetTransform(), {0.0f, 0.0f}, kPanelSize);
    AddImage(panel, PanelArt(), Color::White(), true);
    Transform* panelTransform = panel->GetTransform();

    TarvixViewController::Screens screens;
    screens.notConnected = Screen(panelTransform, kNotConnected, true);
    screens.connectedNotPolygonChain = Screen(panelTransform, kNotPolygonChain, false);
    screens.connectedNoNftSelected = Screen(panelTransform, kNoNftSelected, false);
    screens.connectedNftSelected = Screen(panelTransform, kNftSelected, false);
    screens.connectedHasNoNft = Screen(panelTransform, kHasNoNft, false);
    for (GameObject* screen : {screens.connectedNotPolygonChain, screens.connectedNoNftSelected,
                               screens.connectedNftSelected, screens.connectedHasNoNft}) {
        screen->SetActive(false);
    }
    CloseButton(panelTransform);

    auto* viewController = overlay->AddComponent<TarvixViewController>();
    viewController->SetScreens(screens);
    viewController->SetRewardTemplate(RewardNoticeTemplate(canvasTransform));
    return viewController;
}

}  // namespace Tarvix
