// A setting given as `--set key=value` or as a SKYPORT_* environment variable. The first byte
// picks a shipped key (and how its name is written), the rest is the value: it is applied as an
// assignment or as the key's environment variable, then read as every type. A value that does
// not convert must fall through to the next layer; nothing may crash. Keys come from a fixed
// list, so the overrides kept for the process do not grow with the inputs.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"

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

std::string EnvironmentName(const std::string& key, bool doubleUnderscore) {
    std::string name = "SKYPORT_";
    for (const char c : key) {
        name += c == '.' ? (doubleUnderscore ? "__" : "_") : std::string(1, static_cast<char>(std::toupper(c)));
    }
    return name;
}

struct Harness {
    std::vector<std::string> keys;

    Harness() {
        engine::Settings::SetResourcesDirectory(SKYPORT_RESOURCES_DIR);
        std::ifstream defaults(std::string(SKYPORT_RESOURCES_DIR) + "/settings.json");
        CollectKeys(nlohmann::json::parse(defaults), "", keys);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;
    static Harness harness;
    if (size == 0) {
        return 0;
    }
    const std::size_t index = (data[0] >> 2) % harness.keys.size();
    const std::string& key = harness.keys[index];
    const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
    // An override hides the environment for good, so half the keys are given only through the environment.
    const bool throughEnvironment = index % 2 == 1;
    std::string environmentName;
    // The variable as the environment holds it: setenv would keep a copy of every value for the
    // life of the process, so the entry is this buffer, taken out again after the lookups.
    static std::string entry;
    if (throughEnvironment) {
        environmentName = EnvironmentName(key, (data[0] & 2) != 0);
        // The environment cannot hold a NUL; what follows one is cut off as a real variable would be.
        entry = environmentName + "=" + value.c_str();
        putenv(entry.data());
    } else {
        // Spaces around the key are trimmed from an assignment.
        const std::string written = (data[0] & 1) != 0 ? " " + key + "\t" : key;
        if (!engine::Settings::ApplyAssignment(written + "=" + value)) {
            std::abort();
        }
    }

    fuzzsupport::LookUpAsEveryType(key);
    if (throughEnvironment) {
        unsetenv(environmentName.c_str());
    }
    return 0;
}
