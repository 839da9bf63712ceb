// The user settings file, read from the data directory or the settings flag. Every typed lookup
// of the keys the fuzzed file holds (and of malformed keys) runs against it; a file that is not
// a usable settings object must leave the lookups to the shipped defaults, never throw or crash.
// The file is an in-memory one (memfd), so no input touches a disk.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

// More keys than this add no new paths, only time.
constexpr std::size_t kMaxKeys = 16;

void CollectKeys(const nlohmann::json& node, const std::string& prefix, std::vector<std::string>& keys) {
    for (const auto& [name, child] : node.items()) {
        if (keys.size() >= kMaxKeys) {
            return;
        }
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        keys.push_back(key);
        if (child.is_object()) {
            CollectKeys(child, key, keys);
        }
    }
}

class MemoryFile {
public:
    explicit MemoryFile(const char* name) : _descriptor(memfd_create(name, MFD_CLOEXEC)) {
        if (_descriptor < 0) {
            std::abort();
        }
    }
    ~MemoryFile() { close(_descriptor); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::filesystem::path Path() const { return "/proc/self/fd/" + std::to_string(_descriptor); }

    void Fill(const std::uint8_t* data, std::size_t size) const {
        if (ftruncate(_descriptor, 0) != 0 ||
            (size > 0 && pwrite(_descriptor, data, size, 0) != static_cast<ssize_t>(size))) {
            std::abort();
        }
    }

private:
    int _descriptor;
};

struct Harness {
    MemoryFile first{"settings-a"};
    MemoryFile second{"settings-b"};
    bool useSecond = false;

    Harness() {
        engine::Settings::SetResourcesDirectory(SKYPORT_RESOURCES_DIR);
    }

    // Settings keeps a file it has read until it is pointed at another, so inputs alternate files.
    const MemoryFile& Next() {
        useSecond = !useSecond;
        return useSecond ? second : first;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;
    static Harness harness;
    const MemoryFile& file = harness.Next();
    file.Fill(data, size);
    engine::Settings::SetUserFile(file.Path());

    const auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!parsed.is_object()) {
        // The file is refused and every lookup goes to the defaults; one lookup reads it.
        engine::Settings::Has("web.timeout_seconds");
            return 0;
    }
    std::vector<std::string> keys{"", ".", "web.", ".web", "web..ca_file", "web.timeout_seconds.deeper"};
    CollectKeys(parsed, "", keys);
    for (const auto& key : keys) {
        fuzzsupport::LookUpAsEveryType(key);
    }
    return 0;
}
