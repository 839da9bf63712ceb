#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// The collapsed widget's button: each click raises UncollapseClicked, which opens the panel.
class UncollapseBehaviour : public engine::ComponentOf<UncollapseBehaviour, TarvixButtonBehaviour> {
public:
    static engine::Event<> UncollapseClicked;

protected:
    void OnClicked() override { UncollapseClicked.Raise(); }
};

}  // namespace Tarvix
