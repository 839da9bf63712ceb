/*
 * Assembles one draggable button object with a status dot as its child, and attaches the
 * behaviours that react to taps, drags and wallet events. The image is made first because the
 * button needs it as its target graphic. The dot is parented to the widget, so it travels along
 * when the widget is dragged.
 */
#include "sdk/wallet/views/overlay/CollapsedWidgetBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/wallet/views/CustomUIEvent.h"
#include "sdk/wallet/views/DraggableRectTransform.h"
#include "sdk/wallet/views/TarvixCollapsedWidget.h"
#include "sdk/wallet/views/TarvixOverlayBuilder.h"
#include "sdk/wallet/views/UncollapseBehaviour.h"
#include "sdk/wallet/views/WalletStateVisibilityBehaviours.h"
#include "sdk/wallet/views/overlay/OverlayArt.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayParts.h"

namespace Tarvix {

void CollapsedWidgetBuilder::Build(engine::Transform* parent) {
    // Offsets run from the parent's top-left corner to the widget's centre: at 100 and -190, the
    // 132-unit square starts 34 from the left and 124 below the top.
    engine::GameObject* widget = OverlayParts::RectObject("TarvixCollapsedWidget", parent, {100.0f, -190.0f},
                                                          OverlayLayout::WidgetSize, OverlayLayout::TopLeft);
    engine::Image* widgetImage =
        OverlayParts::AddImage(widget, OverlayArt::CollapsedWidget(), engine::Color::White(), true);
    widget->AddComponent<engine::Button>()->SetTargetGraphic(widgetImage);
    widget->AddComponent<UncollapseBehaviour>();
    widget->AddComponent<TarvixCollapsedWidget>();
    widget->AddComponent<CustomUIEvent>()->SetEvent(TarvixOverlayBuilder::OverlayOpenedEvent,
                                                    {{"source", "collapsed_widget"}});
    widget->AddComponent<DraggableRectTransform>()->SetToggleButtonRectTransform(
        widget->GetComponent<engine::RectTransform>());
    // Centre at 44 plus half of 32 reaches 60, inside the widget's half size of 66.
    engine::GameObject* dot = OverlayParts::RectObject("ConnectedDot", widget->GetTransform(), {44.0f, 44.0f},
                                                       OverlayLayout::ConnectedDotSize);
    OverlayParts::AddImage(dot, OverlayArt::ConnectedDot(), engine::Color::White(), false);
    dot->AddComponent<ActivateUponWalletConnect>();
}

}  // namespace Tarvix
