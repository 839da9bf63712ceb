/*
 * Shows and hides a widget's object, and destroys it when the SDK is torn down or inactive; Awake
 * makes the first check at once and leaves the second to the remote controller's init callback.
 */
#include "sdk/wallet/views/TarvixWidgetBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "sdk/core/TarvixRemoteController.h"

namespace Tarvix {

void TarvixWidgetBase::Open() { GetGameObject()->SetActive(true); }

void TarvixWidgetBase::Close() { GetGameObject()->SetActive(false); }

void TarvixWidgetBase::Awake() {
    if (TarvixRemoteController::IsDisposed()) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    // The callback may run after the widget is gone, so it holds a weak reference instead of this.
    const engine::WeakRef<engine::GameObject> widgetObject(GetGameObject());
    TarvixRemoteController::SubscribeToInit([widgetObject] {
        engine::GameObject* object = widgetObject.Get();
        if (object != nullptr && !TarvixRemoteController::IsTarvixActive()) {
            engine::Object::Destroy(object);
        }
    });
}

}  // namespace Tarvix
