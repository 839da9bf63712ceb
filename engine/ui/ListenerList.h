#pragma once

#include "engine/platform/Log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The listeners of a component's event (a button's click). Unlike engine::Event it is copied
// with its component, so Instantiate gives a copied button the same listeners and a button can
// take over another's. Invoke calls the listeners present when it starts, in the order added;
// a listener that throws is logged and the ones after it still run, because clicks arrive from
// the frame loop's input pass.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Handle AddListener(Listener listener) {
        const Handle handle = _nextHandle++;
        _entries.push_back(Entry{handle, std::move(listener)});
        return handle;
    }
    // False when the handle names no listener.
    bool RemoveListener(Handle handle) {
        return std::erase_if(_entries, [handle](const Entry& entry) { return entry.handle == handle; }) > 0;
    }
    void RemoveAllListeners() { _entries.clear(); }
    std::size_t ListenerCount() const { return _entries.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot) {
            try {
                entry.listener(args...);
            } catch (const std::exception& error) {
                Log::Error(std::string("a listener failed: ") + error.what());
            } catch (...) {
                Log::Error("a listener failed with an unknown exception");
            }
        }
    }

private:
    struct Entry {
        Handle handle;
        Listener listener;
    };

    std::vector<Entry> _entries;
    Handle _nextHandle = 1;
};

}  // namespace engine
