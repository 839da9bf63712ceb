/*
 * Declares a button that holds a popup and opens it from the click hook of its base.
 */
#pragma once

#include "engine/core/ComponentOf.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// A button that opens one popup.
class PopupOpenerBehaviour : public engine::ComponentOf<PopupOpenerBehaviour, TarvixButtonBehaviour> {
public:
    void SetPopupToOpen(PopupBaseBehaviour* popup) { _popupToOpen = popup; }

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void OnClicked() override;

private:
    // Not owned: the popup has to outlive its use here, or be replaced through the setter.
    PopupBaseBehaviour* _popupToOpen = nullptr;
};

}  // namespace Tarvix
