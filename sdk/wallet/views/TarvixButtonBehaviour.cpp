/*
 * Ties a button's click to the derived class's OnClicked, from Awake until OnDestroy.
 */
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

#include "engine/core/GameObject.h"

namespace Tarvix {

void TarvixButtonBehaviour::Awake() {
    _button = GetGameObject()->GetComponent<engine::Button>();
    if (engine::Button* button = GetButton()) {
        _clickListener = button->OnClick().AddListener([this] { OnClicked(); });
    }
}

void TarvixButtonBehaviour::OnDestroy() {
    // The listener captures this, so it must go before the component does; the weak reference
    // covers a button destroyed first.
    if (engine::Button* button = GetButton()) {
        button->OnClick().RemoveListener(_clickListener);
    }
}

void TarvixButtonBehaviour::SetInteractable(bool interactable) {
    if (engine::Button* button = GetButton()) {
        button->SetInteractable(interactable);
    }
}

}  // namespace Tarvix
