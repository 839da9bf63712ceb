#pragma once

#include <memory>

namespace engine {

class GameObject;
class Object;
class Transform;

// Shared by an object and the weak references taken to it; `object` is cleared when the object
// is freed.
struct ObjectLifetime {
    Object* object = nullptr;
};

// Base of everything in a scene: game objects and their components.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // True from the moment Destroy or DestroyImmediate is called on this object or on what it
    // belongs to (a component's game object, an object's ancestors), also before the end of the
    // frame frees it. The destroy marks the whole subtree, so this reads one flag.
    bool IsDestroyed() const { return _destroyed; }

    std::shared_ptr<const ObjectLifetime> Lifetime() const;

    // Removes the object at the end of the frame: OnDisable, then OnDestroy, children too.
    // Nothing happens for null or an object already destroyed.
    static void Destroy(Object* object);
    // The same at once. During an update pass the memory stays valid until the pass ends.
    static void DestroyImmediate(Object* object);
    // A deep copy of the object, its children and their components, under the parent or as a
    // root of the active scene. Awake and OnEnable run on the copy when it is active.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

protected:
    Object() = default;
    // A copy is a new object: it has its own lifetime and is not destroyed.
    Object(const Object&) : Object() {}

    bool DestroyRequested() const { return _destroyRequested; }

private:
    friend class Lifecycle;

    bool _destroyRequested = false;
    bool _destroyed = false;
    bool _tornDown = false;
    mutable std::shared_ptr<ObjectLifetime> _lifetime;
};

}  // namespace engine
