/*
 * Keeps the first root object with this component across scene loads and destroys later ones.
 */
#include "sdk/wallet/views/DontDestroyOnLoad.h"

#include "engine/core/GameObject.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

engine::WeakRef<DontDestroyOnLoad> DontDestroyOnLoad::_instance;

void DontDestroyOnLoad::Awake() {
    engine::GameObject* object = GetGameObject();
    // Only a root object can move to the persistent scene.
    if (object->Parent() != nullptr) {
        TKLogger::LogError("DontDestroyOnLoad needs a root object; '" + object->Name() + "' has a parent");
        return;
    }
    object->MarkPersistent();
    // The reference is weak, so once the kept object is gone the next one takes its place.
    if (_instance.Get() == nullptr) {
        _instance = this;
    } else {
        engine::Object::Destroy(object);
    }
}

}  // namespace Tarvix
