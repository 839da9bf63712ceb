#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// The overlay's close button: each click raises CollapseClicked, which hides the panel.
class CollapseBehaviour : public engine::ComponentOf<CollapseBehaviour, TarvixButtonBehaviour> {
public:
    static engine::Event<> CollapseClicked;

protected:
    void OnClicked() override { CollapseClicked.Raise(); }
};

}  // namespace Tarvix
