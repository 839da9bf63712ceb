/*
 * Keeps a process-wide table from path to factory and builds each template when it is first asked
 * for. Register fills the table, and Load runs the factory and keeps ownership of what it made.
 */
#include "engine/core/Resources.h"

#include "engine/platform/Log.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

struct Entry {
    Resources::Factory factory;
    std::unique_ptr<GameObject> object;
};

// Lives for the whole process, like the rest of the engine's class-wide state (see Lifecycle).
std::map<std::string, Entry, std::less<>>& Entries() {
    static auto* entries = new std::map<std::string, Entry, std::less<>>;
    return *entries;
}

}  // namespace

void Resources::Register(std::string path, Factory factory) {
    if (!factory) {
        throw std::invalid_argument("resource '" + path + "' needs a factory");
    }
    auto& entries = Entries();
    // Checked here because emplace on a taken key would silently keep the old entry.
    if (entries.contains(path)) {
        throw std::invalid_argument("resource '" + path + "' is already registered");
    }
    entries.emplace(std::move(path), Entry{std::move(factory), nullptr});
}

const GameObject* Resources::Load(std::string_view path) {
    auto& entries = Entries();
    const auto found = entries.find(path);
    if (found == entries.end()) {
        return nullptr;
    }
    // Map nodes stay in place, so this reference survives a factory that registers further paths.
    Entry& entry = found->second;
    // A factory that made nothing leaves the entry empty and is run again by the next Load.
    if (!entry.object) {
        entry.object = entry.factory();
        if (!entry.object) {
            Log::Error("the factory of resource '" + found->first + "' made no object");
        }
    }
    return entry.object.get();
}

}  // namespace engine
