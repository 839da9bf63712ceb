/*
 * Creates objects by copying, passes destruction on to Lifecycle, and lets weak references learn
 * that an object is gone. Instantiate clones a detached tree, redirects its references, gives it
 * an owner and then has Lifecycle bring it in step.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <stdexcept>

namespace engine {

Object::~Object() {
    if (_lifetime) {
        _lifetime->object = nullptr;
    }
}

std::shared_ptr<const ObjectLifetime> Object::Lifetime() const {
    // Made on the first request, so an object nobody tracks has no record to allocate or clear.
    if (!_lifetime) {
        _lifetime = std::make_shared<ObjectLifetime>(ObjectLifetime{const_cast<Object*>(this)});
    }
    return _lifetime;
}

void Object::Destroy(Object* object) {
    if (object != nullptr) {
        Lifecycle::RequestDestroy(*object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object != nullptr) {
        Lifecycle::DestroyNow(*object);
    }
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    if (original.IsDestroyed()) {
        throw std::invalid_argument("Instantiate of destroyed '" + original.Name() + "'");
    }
    GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    if (parentObject != nullptr && parentObject->IsDestroyed()) {
        throw std::logic_error("cannot instantiate '" + original.Name() + "' under destroyed '" +
                               parentObject->Name() + "'");
    }
    CloneMap copies;
    std::unique_ptr<GameObject> copy = GameObject::CloneTree(original, copies);
    // Remapping needs a second walk: a component may refer to an object cloned after it, and the
    // map is complete once the whole tree is copied.
    const auto remap = [&copies](auto& self, GameObject& object) -> void {
        for (const auto& component : object._components) {
            component->RemapReferences(copies);
        }
        for (const auto& child : object._children) {
            self(self, *child);
        }
    };
    remap(remap, *copy);

    // Taken before the move below hands ownership to the parent or the scene.
    GameObject* result = copy.get();
    if (parentObject != nullptr) {
        parentObject->AdoptChild(std::move(copy));
    } else {
        Scene& scene = SceneManager::ActiveScene();
        scene._roots.push_back(std::move(copy));
        result->SetSceneRecursive(&scene);
    }
    // Comes last, so that hooks run on a copy that is already attached and whose references are
    // remapped.
    Lifecycle::SyncSubtree(*result);
    return result;
}

}  // namespace engine
