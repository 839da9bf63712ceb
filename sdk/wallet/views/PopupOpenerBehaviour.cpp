/*
 * Passes a click on to the assigned popup's Open; with no popup assigned, the click does nothing.
 */
#include "sdk/wallet/views/PopupOpenerBehaviour.h"

#include "engine/core/CloneMap.h"

namespace Tarvix {

void PopupOpenerBehaviour::OnClicked() {
    if (_popupToOpen != nullptr) {
        _popupToOpen->Open();
    }
}

void PopupOpenerBehaviour::RemapReferences(const engine::CloneMap& copies) {
    TarvixButtonBehaviour::RemapReferences(copies);
    _popupToOpen = copies.Remap(_popupToOpen);
}

}  // namespace Tarvix
