#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

// A pointer to a scene object or component that reads as null once the object is destroyed,
// for game code that keeps hold of passengers and planes that come and go. T may also be an
// interface implemented by a component.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    // Implicit, so a WeakRef takes the place of a raw pointer field.
    WeakRef(T* object)
        : _object(object) {
        if (object != nullptr) {
            const Object* base = AsObject(object);
            if (base != nullptr) {
                _lifetime = base->Lifetime();
            } else {
                _object = nullptr;
            }
        }
    }

    T* Get() const {
        if (!_lifetime || _lifetime->object == nullptr || _lifetime->object->IsDestroyed()) {
            return nullptr;
        }
        return _object;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() {
        _object = nullptr;
        _lifetime.reset();
    }

private:
    static const Object* AsObject(const T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object;
        } else {
            return dynamic_cast<const Object*>(object);
        }
    }

    T* _object = nullptr;
    std::shared_ptr<const ObjectLifetime> _lifetime;
};

}  // namespace engine
