#pragma once

#include "engine/core/ComponentOf.h"
#include "sdk/wallet/views/TarvixWidgetBase.h"

namespace Tarvix {

// Marks the top-side widget: the slim bar the game switches on and off through TarvixWidget.
class TarvixTopSideWidget : public engine::ComponentOf<TarvixTopSideWidget, TarvixWidgetBase> {};

}  // namespace Tarvix
