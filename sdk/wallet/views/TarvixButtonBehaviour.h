#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListenerList.h"

namespace Tarvix {

// Base of the overlay's button behaviours: takes the button on its own object when the object
// is created in a scene and hands each click to OnClicked. Main thread.
class TarvixButtonBehaviour : public engine::Component {
protected:
    TarvixButtonBehaviour() = default;
    TarvixButtonBehaviour(const TarvixButtonBehaviour&) = default;

    void Awake() override;
    void OnDestroy() override;
    virtual void OnClicked() = 0;

    // The button on this object; null when it has none.
    engine::Button* GetButton() const { return _button.Get(); }
    void SetInteractable(bool interactable);

private:
    engine::WeakRef<engine::Button> _button;
    engine::ListenerList<>::Handle _clickListener = 0;
};

}  // namespace Tarvix
