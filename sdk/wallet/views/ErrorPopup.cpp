#include "sdk/wallet/views/ErrorPopup.h"

#include "engine/core/CloneMap.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

engine::Event<> ErrorPopup::ErrorPopupClosed;

void ErrorPopup::Init() {
    if (_errorSubscription == 0) {
        _errorSubscription = TarvixController::Error.Subscribe([this](ErrorReason reason) { OnError(reason); });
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
    PopupBaseBehaviour::Close();
    ErrorPopupClosed.Raise();
}

void ErrorPopup::OnDestroy() {
    TarvixController::Error.Unsubscribe(_errorSubscription);
    PopupBaseBehaviour::OnDestroy();
}

void ErrorPopup::RemapReferences(const engine::CloneMap& copies) {
    PopupBaseBehaviour::RemapReferences(copies);
    _errorDescription = copies.Remap(_errorDescription);
}

}  // namespace Tarvix
