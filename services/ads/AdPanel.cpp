/*
 * Builds the full-screen advertisement from anchored rectangles and keeps just what later updates
 * need: the format, which picks the wording, and a weak reference to the countdown text. Open
 * wires the two buttons to the caller's callbacks and leaves the countdown empty. The caller then
 * drives it through ShowRemaining and ShowWatched, as the panel keeps no time of its own and does
 * not close itself.
 */
#include "services/ads/AdPanel.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/AdLayout.h"

namespace services {
namespace {

// Above the game's windows and the banner.
constexpr int kSortingOrder = 1000;
const engine::Color kBackdrop = engine::Color::FromBytes(18, 18, 28);
const engine::Color kAdvert = engine::Color::FromBytes(40, 110, 200);
const engine::Color kBadge = engine::Color::FromBytes(255, 204, 0);
const engine::Color kCloseButton = engine::Color::FromBytes(70, 70, 85);
const engine::Color kLight = engine::Color::White();
const engine::Color kDark = engine::Color::FromBytes(20, 20, 20);

// The target graphic is the button's own panel image; callers pass the image they have just added
// to the same object.
engine::Button* AddButton(engine::GameObject* object, engine::Image* target, std::function<void()> onClick) {
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(target);
    button->OnClick().AddListener(std::move(onClick));
    return button;
}

}  // namespace

AdPanel* AdPanel::Open(engine::Transform* parent, const AdInfo& info, bool personalised, std::function<void()> onClick,
                       std::function<void()> onClose) {
    auto* canvas = AdLayout::Overlay(parent, "AdPanel", kSortingOrder);
    auto* root = canvas->GetGameObject();
    auto* panel = root->AddComponent<AdPanel>();
    panel->_format = info.format;
    auto* rootTransform = root->GetTransform();

    AdLayout::Panel(AdLayout::Child(rootTransform, "Backdrop", {0.0f, 0.0f}, {1.0f, 1.0f}), kBackdrop);

    // Both anchors are the top-left corner, so the offsets alone set the size: 144 - 24 = 120 wide
    // and 104 - 24 = 80 high, 24 in from both edges.
    auto* badge = AdLayout::Child(rootTransform, "AdBadge", {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -104.0f}, {144.0f, -24.0f});
    // Keeps the badge from taking taps, as it is a mark and not a button.
    AdLayout::Panel(badge, kBadge)->SetRaycastTarget(false);
    AdLayout::Label(AdLayout::Child(badge->GetTransform(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), "AD", 44.0f, kDark)
        ->SetBold(true);

    // The same scheme from the top-right corner, giving a box 200 wide and 80 high.
    auto* close = AdLayout::Child(rootTransform, "CloseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-224.0f, -104.0f}, {-24.0f, -24.0f});
    AddButton(close, AdLayout::Panel(close, kCloseButton), std::move(onClose));
    AdLayout::Label(AdLayout::Child(close->GetTransform(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), "Close", 40.0f, kLight);

    const bool rewarded = info.format == AdFormat::Rewarded;
    AdLayout::Label(AdLayout::Child(rootTransform, "Title", {0.0f, 0.7f}, {1.0f, 0.8f}),
                    rewarded ? "Rewarded video" : "Advertisement", 64.0f, kLight)
        ->SetBold(true);

    // Placed by fractions of the screen, so it scales: 80 percent of the width and 30 percent of
    // the height.
    auto* advert = AdLayout::Child(rootTransform, "Advert", {0.1f, 0.35f}, {0.9f, 0.65f});
    AddButton(advert, AdLayout::Panel(advert, kAdvert), std::move(onClick));
    AdLayout::Label(AdLayout::Child(advert->GetTransform(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}),
                    std::string("Skyport test advertisement\n") + (personalised ? "Personalised" : "Not personalised") +
                        "\n\nTap to learn more",
                    44.0f, kLight);

    auto* countdown = AdLayout::Label(AdLayout::Child(rootTransform, "Countdown", {0.0f, 0.2f}, {1.0f, 0.3f}), "", 52.0f, kLight);
    panel->_countdown = countdown;
    return panel;
}

void AdPanel::ShowRemaining(double seconds) {
    if (auto* countdown = _countdown.Get()) {
        // Rounded up, so 4.2 shows as 5 and 0.3 as 1; the text does not reach 0 while any time is
        // left.
        const std::string whole = std::to_string(static_cast<int>(std::ceil(seconds)));
        countdown->SetText(_format == AdFormat::Rewarded ? "Reward in " + whole + " s" : "Ends in " + whole + " s");
    }
}

void AdPanel::ShowWatched() {
    if (auto* countdown = _countdown.Get()) {
        countdown->SetText(_format == AdFormat::Rewarded ? "Reward granted: tap Close" : "Tap Close to go on");
    }
}

}  // namespace services
