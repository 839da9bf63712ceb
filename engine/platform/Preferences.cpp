/*
 * Forwards each static call to one process-wide PreferenceStore, so results, batching and locking
 * are those of the store and nothing is cached here.
 */
#include "engine/platform/Preferences.h"

#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

// The local static is built by the first call to reach it, even when several threads arrive
// together. That call fixes the path: a data directory that changes later has no effect on the
// open store, which lives until static objects are destroyed at exit.
PreferenceStore& Preferences::Store() {
    static PreferenceStore store(Application::DataDirectory() / "preferences.db");
    return store;
}

int Preferences::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
float Preferences::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }

bool Preferences::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
bool Preferences::SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
bool Preferences::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
bool Preferences::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
bool Preferences::DeleteAll() { return Store().DeleteAll(); }

bool Preferences::Batch(const std::function<void()>& writes) { return Store().Batch(writes); }
bool Preferences::Save() { return Store().Save(); }
bool Preferences::IsReadOnly() { return Store().IsReadOnly(); }

}  // namespace engine
