/*
 * Builds a banner as a full-width strip holding a badge and a label, all sized from the one height
 * passed in. The view keeps no fields; the caller shows or destroys it through its game object.
 */
#include "services/ads/BannerView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/AdLayout.h"

namespace services {
namespace {

// Above the game's windows, below a full-screen advertisement.
constexpr int kSortingOrder = 900;
const engine::Color kStrip = engine::Color::FromBytes(235, 235, 240);
const engine::Color kBadge = engine::Color::FromBytes(255, 204, 0);
const engine::Color kDark = engine::Color::FromBytes(30, 30, 30);

}  // namespace

BannerView* BannerView::Create(engine::Transform* parent, const std::string& adUnitId, BannerPosition position,
                               float heightPixels) {
    auto* canvas = AdLayout::Overlay(parent, "Banner " + adUnitId, kSortingOrder);
    auto* root = canvas->GetGameObject();
    auto* view = root->AddComponent<BannerView>();

    const bool bottom = position == BannerPosition::BottomCenter;
    // Both anchors share this y, so the strip's height comes from the offsets alone. At a height
    // of 90, the top strip runs from -90 to 0 and the bottom one from 0 to 90, both inside the
    // screen.
    const float edge = bottom ? 0.0f : 1.0f;
    auto* strip = AdLayout::Child(root->GetTransform(), "Strip", {0.0f, edge}, {1.0f, edge},
                                  {0.0f, bottom ? 0.0f : -heightPixels}, {0.0f, bottom ? heightPixels : 0.0f});
    AdLayout::Panel(strip, kStrip);
    // At a height of 90 the badge is 72 wide; the text below starts at 90, which leaves a gap of
    // 18.
    auto* badge = AdLayout::Child(strip->GetTransform(), "AdBadge", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f},
                                  {heightPixels * 0.8f, 0.0f});
    AdLayout::Panel(badge, kBadge)->SetRaycastTarget(false);
    AdLayout::Label(AdLayout::Child(badge->GetTransform(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), "AD",
                    heightPixels * 0.28f, kDark);
    AdLayout::Label(AdLayout::Child(strip->GetTransform(), "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, {heightPixels, 0.0f}),
                    "Test banner advertisement", heightPixels * 0.28f, kDark);
    // Stays hidden until AdMediation::ShowBanner activates it.
    root->SetActive(false);
    return view;
}

}  // namespace services
