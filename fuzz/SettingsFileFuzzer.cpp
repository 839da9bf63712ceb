// The user settings file, read from the data directory or the settings flag. Every typed lookup of
// every shipped key (and of malformed keys) runs against the fuzzed file; a file that is not a
// usable settings object must leave the lookups to the shipped defaults, never throw or crash.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace {

void CollectKeys(const nlohmann::json& node, const std::string& prefix, std::vector<std::string>& keys) {
    for (const auto& [name, child] : node.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        keys.push_back(key);
        if (child.is_object()) {
            CollectKeys(child, key, keys);
        }
    }
}

struct Harness {
    std::filesystem::path folder;
    std::vector<std::string> keys{"", ".", "web.", ".web", "web..ca_file", "web.timeout_seconds.deeper"};
    bool useSecondFile = false;

    Harness()
        : folder(std::filesystem::temp_directory_path() / ("skyport-fuzz-settings-" + std::to_string(getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(folder);
        engine::Settings::SetResourcesDirectory(SKYPORT_RESOURCES_DIR);
        std::ifstream defaults(std::filesystem::path(SKYPORT_RESOURCES_DIR) / "settings.json");
        CollectKeys(nlohmann::json::parse(defaults), "", keys);
    }
    ~Harness() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Settings keeps a file it has read until it is pointed at another, so inputs alternate files.
    std::filesystem::path NextFile() {
        useSecondFile = !useSecondFile;
        return folder / (useSecondFile ? "b.json" : "a.json");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const auto file = harness.NextFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings::SetUserFile(file);
    for (const auto& key : harness.keys) {
        engine::Settings::Has(key);
        engine::Settings::GetString(key);
        engine::Settings::GetInt(key);
        engine::Settings::GetDouble(key);
        engine::Settings::GetBool(key);
        engine::Settings::GetStringList(key);
    }
    return 0;
}
