#pragma once

#include "engine/core/ComponentOf.h"
#include "sdk/wallet/views/TarvixWidgetBase.h"

namespace Tarvix {

// Marks the collapsed widget: the small button that opens the overlay's panel.
class TarvixCollapsedWidget : public engine::ComponentOf<TarvixCollapsedWidget, TarvixWidgetBase> {};

}  // namespace Tarvix
