/*
 * Answers typed setting lookups from four layers kept in one mutex-guarded state: overrides,
 * environment, user file and shipped defaults. The public getters go through Lookup, which tries
 * the text layers with ParseText and then the JSON layers with Find and FromJson, and falls
 * through whenever a conversion gives nothing. Files are read lazily, by the first lookup that
 * gets past the text layers, and kept until their path changes. The helpers that take or reach
 * into the state expect the caller to hold the mutex, which is not recursive, so code running
 * under it must not call back into Settings.
 */
#include "engine/platform/Settings.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::json;

// One settings file as held in memory. `values` is an object at all times, empty when the file
// gave nothing usable, so Find needs no special case for a failed load.
struct JsonLayer {
    std::filesystem::path file;
    bool loaded = false;
    Json values = Json::object();
};

// The mutex guards all the other fields. The transparent comparison of `overrides` lets a
// string_view key be looked up without building a string.
struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> overrides;
    std::optional<std::filesystem::path> resourcesDirectory;
    std::optional<std::filesystem::path> userFile;
    JsonLayer defaults;
    JsonLayer user;
};

// Built on first use, so a setting can be read or set while other static objects are still being
// constructed.
SettingsState& State() {
    static SettingsState state;
    return state;
}

// Worked out afresh on each call rather than stored, so a folder set later takes effect at the
// next lookup that reaches the files.
std::filesystem::path ResolveResourcesDirectory(const SettingsState& state) {
    if (state.resourcesDirectory) return *state.resourcesDirectory;
    if (const char* folder = std::getenv("SKYPORT_RESOURCES"); folder != nullptr && *folder != '\0') return folder;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up from the program and down again: /opt/app/bin/tool gives
        // /opt/app/share/skyport/resources. The folder counts only if it holds settings.json, so a
        // program run from a build folder falls through to the source tree.
        auto installed = program.parent_path().parent_path() / "share" / "skyport" / "resources";
        if (std::filesystem::exists(installed / "settings.json", error)) return installed;
    }
    // This file lives in engine/platform/ of the source tree, beside resources/.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "resources";
}

// Loads `file` into `layer` unless it already holds that file. A missing optional file is an
// empty layer; an unreadable or malformed one is reported in one line and also left empty, so
// the other layers still apply.
void Load(JsonLayer& layer, const std::filesystem::path& file, bool required) {
    if (layer.loaded && layer.file == file) return;
    // Marked as loaded before anything is read, so every early return below leaves an empty layer
    // that is not tried again. A broken file is therefore reported once rather than at each
    // lookup, and later edits to a file at the same path are not picked up.
    layer = JsonLayer{file, true, Json::object()};
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        if (required) Log::Error("Settings file " + file.string() + " could not be opened.");
        return;
    }
    // Checked before opening, because opening a FIFO for reading would block until a writer
    // appears, with the settings mutex held.
    if (!std::filesystem::is_regular_file(status)) {
        Log::Error("Settings file " + file.string() + " is not a regular file; ignored.");
        return;
    }
    std::ifstream stream(file);
    if (!stream) {
        Log::Error("Settings file " + file.string() + " could not be opened; ignored.");
        return;
    }
    // The parse_error handler must stay ahead of the one for Json::exception, its base class, or
    // the byte position would never be reported.
    try {
        Json parsed = Json::parse(stream);
        if (!parsed.is_object()) {
            Log::Error("Settings file " + file.string() + " does not hold a JSON object; ignored.");
            return;
        }
        layer.values = std::move(parsed);
    } catch (const Json::parse_error& error) {
        // The parser's own message quotes the text it read, which may be a secret.
        Log::Error("Settings file " + file.string() + " is not valid JSON (error near byte " +
                   std::to_string(error.byte) + "); ignored.");
    } catch (const Json::exception&) {
        // For example a number beyond what a double holds; the message may quote the text too.
        Log::Error("Settings file " + file.string() + " holds a value that cannot be read; ignored.");
    } catch (const std::ios_base::failure& failure) {
        Log::Error("Settings file " + file.string() + " could not be read (" + failure.code().message() + "); ignored.");
    }
}

// Cheap to call on every lookup: Load returns at once while the paths stay the same. A user file
// named through SetUserFile is required and reported when missing, whereas the one in the data
// directory may simply not exist.
void LoadFiles(SettingsState& state) {
    Load(state.defaults, ResolveResourcesDirectory(state) / "settings.json", true);
    if (state.userFile) {
        Load(state.user, *state.userFile, true);
    } else {
        Load(state.user, Application::DataDirectory() / "settings.json", false);
    }
}

// Walks one object level per dotted part: "web.timeout_seconds" looks up "web" in the root, then
// "timeout_seconds" inside it. A key that itself contains a dot in the JSON is therefore never
// matched. The result points into `root`, so it is valid only until that layer is loaded again.
const Json* Find(const Json& root, std::string_view key) {
    const Json* node = &root;
    while (true) {
        const auto dot = key.find('.');
        const std::string_view part = key.substr(0, dot);
        if (!node->is_object()) return nullptr;
        const auto child = node->find(part);
        if (child == node->end()) return nullptr;
        node = &*child;
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
}

// The cast to unsigned char is needed because toupper is undefined for negative values.
std::string EnvironmentName(std::string_view key, std::string_view dot) {
    std::string name = "SKYPORT_";
    for (const char c : key) {
        if (c == '.') {
            name += dot;
        } else {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

// With "_" for the dot, web.ca_file and web.ca.file share one variable name; with "__" they stay
// distinct. A variable that is set but empty counts as found. Only the first spelling found is
// returned, so an unusable "__" value does not lead to the "_" form being tried.
std::optional<std::string> FromEnvironment(std::string_view key) {
    for (const std::string_view dot : {"__", "_"}) {
        if (const char* value = std::getenv(EnvironmentName(key, dot).c_str()); value != nullptr) return value;
    }
    return std::nullopt;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Declared without a body: asking for a type that has no specialization below fails at link time.
// An empty optional means the text does not convert, and the caller moves on to the next layer.
template <typename T>
std::optional<T> ParseText(std::string_view text);

template <>
std::optional<std::string> ParseText(std::string_view text) {
    return std::string(text);
}

template <>
std::optional<int> ParseText(std::string_view text) {
    const std::string trimmed = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be consumed: " 42 " gives 42, but "42ms" stops at the "m" and is
    // refused, as is "0x10", which stops at the "x".
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
    return value;
}

template <>
std::optional<double> ParseText(std::string_view text) {
    const std::string trimmed = Trim(text);
    double value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
    return value;
}

template <>
std::optional<bool> ParseText(std::string_view text) {
    std::string word = Trim(text);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "true" || word == "1" || word == "yes" || word == "on") return true;
    if (word == "false" || word == "0" || word == "no" || word == "off") return false;
    return std::nullopt;
}

// Blank text is an empty list, which is a usable value and hides the layers below. Otherwise each
// comma separates two items, and empty ones are kept: "a, b,,c" gives "a", "b", "" and "c".
template <>
std::optional<std::vector<std::string>> ParseText(std::string_view text) {
    std::vector<std::string> items;
    if (Trim(text).empty()) return items;
    while (true) {
        const auto comma = text.find(',');
        items.push_back(Trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

// Stricter than ParseText, since JSON carries its own types: the string "5" is not an int, and
// neither is 30.0. A string setting does accept numbers and booleans, as their JSON text, so 30
// reads as "30". One item that is not a string refuses the whole list.
template <typename T>
std::optional<T> FromJson(const Json& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) return value.get<std::string>();
        if (value.is_number() || value.is_boolean()) return value.dump();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
            return value.get<int>();
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (value.is_number()) return value.get<double>();
    } else {
        if (!value.is_array()) return std::nullopt;
        T items;
        for (const auto& item : value) {
            if (!item.is_string()) return std::nullopt;
            items.push_back(item.get<std::string>());
        }
        return items;
    }
    return std::nullopt;
}

void WarnUnusable(std::string_view key, std::string_view layer) {
    Log::Warning("Setting '" + std::string(key) + "' from " + std::string(layer) +
                 " does not have the expected type; ignored.");
}

// The first layer whose value converts decides. For example, a double set to "abc" in the
// environment and 10 in the user file gives one warning and then 10. The unusable value stays
// where it is, so later lookups that meet it warn again.
template <typename T>
std::optional<T> Lookup(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (const auto found = state.overrides.find(key); found != state.overrides.end()) {
        if (auto value = ParseText<T>(found->second)) return value;
        WarnUnusable(key, "the command line");
    }
    if (const auto text = FromEnvironment(key)) {
        if (auto value = ParseText<T>(*text)) return value;
        WarnUnusable(key, "the environment");
    }
    LoadFiles(state);
    for (const JsonLayer* layer : {&state.user, &state.defaults}) {
        if (const Json* node = Find(layer->values, key)) {
            if (auto value = FromJson<T>(*node)) return value;
            WarnUnusable(key, layer->file.string());
        }
    }
    return std::nullopt;
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    return Lookup<std::string>(key).value_or(std::string(fallback));
}

int Settings::GetInt(std::string_view key, int fallback) { return Lookup<int>(key).value_or(fallback); }

double Settings::GetDouble(std::string_view key, double fallback) { return Lookup<double>(key).value_or(fallback); }

bool Settings::GetBool(std::string_view key, bool fallback) { return Lookup<bool>(key).value_or(fallback); }

std::vector<std::string> Settings::GetStringList(std::string_view key, std::vector<std::string> fallback) {
    auto value = Lookup<std::vector<std::string>>(key);
    return value ? std::move(*value) : std::move(fallback);
}

// Tests presence only, not type, so this can be true for a key whose typed getter warns and
// returns the fallback.
bool Settings::Has(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.overrides.contains(key) || FromEnvironment(key)) return true;
    LoadFiles(state);
    return Find(state.user.values, key) != nullptr || Find(state.defaults.values, key) != nullptr;
}

void Settings::Set(std::string_view key, std::string_view value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.overrides.insert_or_assign(std::string(key), std::string(value));
}

// Splits at the first '=', so "a.b=x=y" sets a.b to "x=y". The key is trimmed but the value is
// kept as written, and may be empty. The lock is left to Set, because taking it here as well would
// lock the mutex twice.
bool Settings::ApplyAssignment(std::string_view assignment) {
    const auto equals = assignment.find('=');
    const std::string key = equals == std::string_view::npos ? std::string() : Trim(assignment.substr(0, equals));
    if (key.empty()) {
        Log::Error("A setting override must have the form key=value.");
        return false;
    }
    Set(key, assignment.substr(equals + 1));
    return true;
}

std::filesystem::path Settings::ResourcesDirectory() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return ResolveResourcesDirectory(state);
}

// Nothing is read here; the next lookup that reaches the files sees a different path and replaces
// the defaults layer.
void Settings::SetResourcesDirectory(std::filesystem::path folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.resourcesDirectory = std::move(folder);
}

void Settings::SetUserFile(std::filesystem::path file) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.userFile = std::move(file);
}

}  // namespace engine
