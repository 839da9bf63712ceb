#pragma once

#include "engine/core/Object.h"

#include <type_traits>
#include <unordered_map>

namespace engine {

// The originals and copies of one Instantiate call, handed to Component::RemapReferences so a
// component pointing into the copied tree can point at the copy instead.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { _copies[&original] = &copy; }

    // The copy of original, or original itself when it lies outside the copied tree.
    template <typename T>
    T* Remap(T* original) const {
        static_assert(std::is_base_of_v<Object, T>, "only objects and components are copied");
        if (original == nullptr) {
            return nullptr;
        }
        const auto found = _copies.find(original);
        return found == _copies.end() ? original : dynamic_cast<T*>(found->second);
    }

private:
    std::unordered_map<const Object*, Object*> _copies;
};

}  // namespace engine
