/*
 * Shows a pending session request as a panel with three buttons and passes the user's choice back
 * through the request's callback. Update polls the decision object; a request found there goes to
 * Show, which builds the panel and stores the callback. A button leads to Answer, which takes the
 * callback out, removes the panel and then calls it. At most one request is on screen, and a newer
 * one takes its place.
 */
#include "devworld/wallet/WalletPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace devworld {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Above the game and the SDK's overlay, as another app in front would be.
constexpr int kSortingOrder = 5000;
const Color kBackdrop = Color::FromBytes(0, 0, 0, 170);
const Color kCard = Color::FromBytes(250, 250, 252);
const Color kInk = Color::FromBytes(24, 24, 32);
const Color kApprove = Color::FromBytes(118, 69, 217);
const Color kOther = Color::FromBytes(60, 110, 200);
const Color kReject = Color::FromBytes(200, 60, 60);

// A child filling the given fraction of its parent (0,0 bottom left, 1,1 top right).
GameObject* Area(engine::Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    auto* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // With no size delta or offset the rectangle is exactly the anchored fraction, so children
    // scale with their parent.
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return object;
}

// Returns the image so that AddButton can make it the button's target graphic.
engine::Image* Fill(GameObject* object, Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

void Label(GameObject* object, std::string text, float size, Color color, bool bold = false) {
    auto* label = object->AddComponent<engine::Text>(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(engine::TextAlign::Center);
    label->SetVerticalAlign(engine::Text::VerticalAlign::Middle);
    // The dApp's name comes from the request, so any markup in it is shown as plain characters.
    label->SetRichTextEnabled(false);
    // Keeps the text from catching taps meant for the button beneath it.
    label->SetRaycastTarget(false);
}

void AddButton(engine::Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
               const std::string& text, Color color, std::function<void()> onClick) {
    auto* object = Area(parent, name, anchorMin, anchorMax);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(Fill(object, color));
    button->OnClick().AddListener(std::move(onClick));
    Label(Area(object->GetTransform(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), text, 52.0f, Color::White(), true);
}

}  // namespace

WalletPrompt::WalletPrompt(std::shared_ptr<PromptDecision> decision, std::string account, int otherChainId)
    : _decision(std::move(decision)), _account(std::move(account)), _otherChainId(otherChainId) {}

// The panel reference doubles as the state: there is no separate flag to keep in step.
bool WalletPrompt::IsShowing() const { return _panel.Get() != nullptr; }

void WalletPrompt::Update() {
    if (auto pending = _decision->Take()) Show(std::move(*pending));
}

void WalletPrompt::Show(PendingRequest pending) {
    // Removes the panel of an earlier request that is still open. Its callback is overwritten on
    // the next line without being called, so that request gets no answer from here.
    Close();
    _answer = std::move(pending.answer);
    auto* root = GameObject::Create("WalletPrompt", GetTransform());
    // Laid out for the canvas's reference resolution (1080 x 1920) and scaled to the screen.
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    _panel = root;

    Fill(Area(root->GetTransform(), "Backdrop", {0.0f, 0.0f}, {1.0f, 1.0f}), kBackdrop);
    // The card spans 0.88 of the width and 0.64 of the height, about 950 x 1229 units at the
    // reference resolution. The areas placed on it below are fractions of the card, not of the
    // screen.
    auto* card = Area(root->GetTransform(), "Card", {0.06f, 0.18f}, {0.94f, 0.82f});
    Fill(card, kCard);
    auto* cardArea = card->GetTransform();
    const std::string dapp = pending.request.peerMeta.name.empty() ? "A dApp" : pending.request.peerMeta.name;
    Label(Area(cardArea, "Title", {0.0f, 0.86f}, {1.0f, 0.98f}), "Devworld Wallet", 72.0f, kInk, true);
    Label(Area(cardArea, "Request", {0.05f, 0.72f}, {0.95f, 0.86f}), dapp + " wants to connect", 52.0f, kInk);
    Label(Area(cardArea, "Account", {0.05f, 0.54f}, {0.95f, 0.72f}), "Account to share:\n" + _account, 30.0f, kInk);
    // The three buttons are each 0.12 of the card high with gaps of 0.04: 0.38 to 0.50, 0.22 to
    // 0.34 and 0.06 to 0.18. Moving one means checking its neighbours.
    AddButton(cardArea, "ApprovePolygon", {0.08f, 0.38f}, {0.92f, 0.50f}, "Approve on Polygon", kApprove,
              [this] { Answer(true, PolygonChainId); });
    AddButton(cardArea, "ApproveOtherChain", {0.08f, 0.22f}, {0.92f, 0.34f}, "Approve on chain " + std::to_string(_otherChainId),
              kOther, [this] { Answer(true, _otherChainId); });
    // The chain id only fills the parameter here; approve = false is what makes this a rejection.
    AddButton(cardArea, "Reject", {0.08f, 0.06f}, {0.92f, 0.18f}, "Reject", kReject, [this] { Answer(false, PolygonChainId); });
}

void WalletPrompt::Answer(bool approve, int chainId) {
    // Emptying the member first means a second tap finds no callback and sends nothing. The
    // callback runs last, from a local, so whatever it sets off finds the prompt already closed.
    auto answer = std::exchange(_answer, nullptr);
    Close();
    if (answer) answer(WalletAnswer{approve, chainId, _account});
}

void WalletPrompt::Close() {
    // Get() is null when no panel exists, so closing twice does nothing. The stored callback is
    // left alone: Answer and Show deal with it.
    if (auto* panel = _panel.Get()) engine::Object::Destroy(panel);
    _panel.Reset();
}

}  // namespace devworld
