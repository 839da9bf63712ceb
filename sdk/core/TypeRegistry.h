#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Tarvix {

// The concrete classes that implement an interface, in the order they were registered, each
// with a factory that makes a new instance with its default constructor. The SDK's controllers,
// lifecycle listeners and analytics sinks are found this way; registering a class in the order
// of the SDK's tables gives the order in which they are created.
template <typename Interface>
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Interface>()>;

    struct Entry {
        std::type_index type;
        Factory create;
    };

    TypeRegistry() = delete;

    // Adds the class at the end; false when it is registered already (the first place is kept).
    template <typename Concrete>
    static bool Register() {
        static_assert(std::is_base_of_v<Interface, Concrete>, "the class must implement the interface");
        static_assert(!std::is_abstract_v<Concrete>, "only concrete classes are instantiated");
        static_assert(std::is_default_constructible_v<Concrete>, "instances are made with the default constructor");
        auto& state = State();
        std::lock_guard lock(state.mutex);
        const std::type_index type(typeid(Concrete));
        const bool known = std::any_of(state.entries.begin(), state.entries.end(),
                                       [&](const Entry& entry) { return entry.type == type; });
        if (known) {
            return false;
        }
        state.entries.push_back(Entry{type, [] { return std::unique_ptr<Interface>(std::make_unique<Concrete>()); }});
        return true;
    }

    static std::vector<Entry> Entries() {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        return state.entries;
    }

private:
    struct Registry {
        std::mutex mutex;
        std::vector<Entry> entries;
    };

    static Registry& State() {
        static auto* registry = new Registry;
        return *registry;
    }
};

}  // namespace Tarvix
