#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// The app's preferences: a PreferenceStore on preferences.db in the data directory, opened on
// first use. Writes are durable when the call returns; see PreferenceStore for the details.
class Preferences {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool HasKey(std::string_view key);

    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // All the writes made by `writes` are kept together or not at all.
    static bool Batch(const std::function<void()>& writes);
    static bool Save();
    // True when writes cannot be kept (the data directory is read-only or full): saved values
    // still read, but nothing new is stored.
    static bool IsReadOnly();

    static PreferenceStore& Store();
};

}  // namespace engine
