/*
 * Builds a bar that acts as one button and holds three labels: a fixed name, the NFT balance and a
 * hint. Small behaviours attached to the bar and the labels do the work at run time, so this code
 * only creates objects and connects them. The bar is switched off before its children are added
 * and is returned that way.
 */
#include "sdk/wallet/views/overlay/TopSideWidgetBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/wallet/views/NftBalanceBehaviour.h"
#include "sdk/wallet/views/OpenKelvoPanelUncollapsed.h"
#include "sdk/wallet/views/TarvixTopSideWidget.h"
#include "sdk/wallet/views/WalletStateVisibilityBehaviours.h"
#include "sdk/wallet/views/overlay/OverlayArt.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"
#include "sdk/wallet/views/overlay/OverlayParts.h"
#include "sdk/wallet/views/overlay/OverlayTexts.h"

namespace Tarvix {

TarvixTopSideWidget* TopSideWidgetBuilder::Build(engine::Transform* canvas) {
    constexpr engine::Vector2 size = OverlayLayout::TopBarSize;
    engine::GameObject* bar =
        OverlayParts::RectObject("TarvixTopSideWidget", canvas, {0.0f, -262.0f}, size, {0.5f, 1.0f});
    bar->SetActive(false);
    engine::Image* barImage = OverlayParts::AddImage(bar, OverlayArt::TopBar(), engine::Color::White(), true);
    // The button uses the bar's own image as its graphic, so the image has to be created first.
    bar->AddComponent<engine::Button>()->SetTargetGraphic(barImage);
    bar->AddComponent<OpenKelvoPanelUncollapsed>();
    engine::Transform* parent = bar->GetTransform();
    OverlayParts::LeftLabel("Name", parent, {-100.0f, 1.0f}, {140.0f, size.y}, 34.0f, OverlayPalette::Title, true)
        ->SetText(OverlayTexts::TopSideName);
    // The balance and the hint share the space left of the coin; one of them shows at a time.
    engine::Text* balance = OverlayParts::Label("NftBalance", parent, {60.0f, 1.0f}, {260.0f, size.y}, 36.0f,
                                                OverlayPalette::Gold, true, engine::Text::VerticalAlign::Middle);
    // Right alignment keeps the end of the number in place beside the coin as the digits grow or
    // shrink.
    balance->SetAlignment(engine::TextAlign::Right);
    balance->GetGameObject()->AddComponent<NftBalanceBehaviour>();
    // This is the counterpart of DeactivateUponNftSelection on the hint. Keep the two paired: both
    // labels have the same position and size, so they would be drawn over each other if one lost
    // its behaviour.
    balance->GetGameObject()->AddComponent<ActivateUponNftSelection>();
    engine::Text* hint = OverlayParts::Label("ChooseNftHint", parent, {60.0f, 1.0f}, {260.0f, size.y}, 28.0f,
                                             OverlayPalette::Body, false, engine::Text::VerticalAlign::Middle);
    hint->SetAlignment(engine::TextAlign::Right);
    hint->SetText(OverlayTexts::TopSideChooseNftHint);
    hint->GetGameObject()->AddComponent<DeactivateUponNftSelection>();
    return bar->AddComponent<TarvixTopSideWidget>();
}

}  // namespace Tarvix
