/*
 * Listens for SDK errors and opens the popup with a fixed text on ErrorReason::Other alone; other
 * reasons are ignored.
 */
#include "sdk/wallet/views/ErrorPopup.h"

#include "engine/core/CloneMap.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

engine::Event<> ErrorPopup::ErrorPopupClosed;

void ErrorPopup::Init() {
    if (!_subscribed) {
        _subscribed = true;
        Subscribe(TarvixController::Error, [this](ErrorReason reason) { OnError(reason); });
    }
    PopupBaseBehaviour::Init();
}

void ErrorPopup::OnError(ErrorReason reason) {
    if (reason != ErrorReason::Other) {
        return;
    }
    if (_errorDescription != nullptr) {
        _errorDescription->SetText(Description);
    }
    Open();
}

void ErrorPopup::Close() {
    // The base hides the object and raises PopupClosed first, so ErrorPopupClosed handlers find
    // the popup already inactive. The base's Dispose ends up here too.
    PopupBaseBehaviour::Close();
    ErrorPopupClosed.Raise();
}

void ErrorPopup::RemapReferences(const engine::CloneMap& copies) {
    PopupBaseBehaviour::RemapReferences(copies);
    _errorDescription = copies.Remap(_errorDescription);
}

}  // namespace Tarvix
