#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Templates of objects by path ("Prefabs/ButtonZone"). Each path's factory runs on the first
// Load; the template it makes stays outside every scene (no hook runs, nothing updates it) and
// callers Instantiate it.
class Resources {
public:
    using Factory = std::function<std::unique_ptr<GameObject>()>;

    // Throws std::invalid_argument for an empty factory or a path already registered.
    static void Register(std::string path, Factory factory);
    // The template, or null for an unknown path (or a factory that made nothing, which is logged).
    static const GameObject* Load(std::string_view path);
};

}  // namespace engine
