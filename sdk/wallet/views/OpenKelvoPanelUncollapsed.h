#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// A button elsewhere in the overlay (the top-side widget) that opens the panel: each click raises
// OpenKelvoPanelUncollapsedClicked, on which the view controller uncollapses it.
class OpenKelvoPanelUncollapsed : public engine::ComponentOf<OpenKelvoPanelUncollapsed, TarvixButtonBehaviour> {
public:
    static engine::Event<> OpenKelvoPanelUncollapsedClicked;

protected:
    void OnClicked() override { OpenKelvoPanelUncollapsedClicked.Raise(); }
};

}  // namespace Tarvix
