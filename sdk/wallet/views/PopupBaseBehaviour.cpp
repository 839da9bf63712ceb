/*
 * Opens and closes a popup by switching its object's active state and announcing each change
 * through static events shared by all popups. Init only connects the close button and leaves the
 * active state as it is.
 */
#include "sdk/wallet/views/PopupBaseBehaviour.h"

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

engine::Event<PopupBaseBehaviour*> PopupBaseBehaviour::PopupOpened;
engine::Event<PopupBaseBehaviour*> PopupBaseBehaviour::PopupClosed;

void PopupBaseBehaviour::Init() {
    // A handle of 0 means not connected yet, so repeated calls add one listener, and a later Init
    // can still connect a button set after the first.
    if (engine::Button* button = _closeButton.Get(); button != nullptr && _closeListener == 0) {
        _closeListener = button->OnClick().AddListener([this] { Close(); });
    }
    TKLogger::Log("[PopupBaseBehaviour] Popup Initialized:" + GetGameObject()->Name() + ", Not Opened");
}

void PopupBaseBehaviour::Open() {
    GetGameObject()->SetActive(true);
    // Raised after activation, so handlers find the popup active.
    PopupOpened.Raise(this);
    TKLogger::Log("[PopupBaseBehaviour] Popup Opened:" + GetGameObject()->Name());
}

void PopupBaseBehaviour::Close() {
    GetGameObject()->SetActive(false);
    PopupClosed.Raise(this);
    TKLogger::Log("[PopupBaseBehaviour] Popup Closed:" + GetGameObject()->Name());
}

void PopupBaseBehaviour::OnDestroy() {
    if (engine::Button* button = _closeButton.Get()) {
        button->OnClick().RemoveListener(_closeListener);
    }
}

void PopupBaseBehaviour::RemapReferences(const engine::CloneMap& copies) {
    _closeButton = copies.Remap(_closeButton.Get());
}

}  // namespace Tarvix
