// credentials.json as the data directory holds it, whatever a crash, a disk or another program
// left there. Every login key is read; then a token is stored and removed again. A file that is
// no JSON object must be refused and left exactly as it was; a usable one must keep what it
// held and give back what was stored. The store lives on /dev/shm, so no input touches a disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/CredentialStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kKeys[] = {"save-key-auth-token", "save-key-device-token", "save-key-tk-user-id", ""};
constexpr std::string_view kStoredToken = "fuzz-token";

struct Harness {
    fuzzsupport::ScratchFolder folder{"credentials"};
    std::filesystem::path file = folder.Path() / "credentials.json";


    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::QuietLog quietLog;
    static Harness harness;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(harness.file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    const bool usable = parsed.is_object();

    engine::CredentialStore store(harness.file);
    for (const auto key : kKeys) {
        const auto value = store.Get(key);
        const auto found = usable ? parsed.find(key) : parsed.end();
        const bool expected = usable && found != parsed.end() && found->is_string();
        if (value.has_value() != expected || (expected && *value != found->get<std::string>())) {
            std::abort();
        }
    }

    const bool stored = store.Set(kKeys[0], kStoredToken);
    if (!usable) {
        // A damaged store is never overwritten.
        if (stored || harness.Read() != text) {
            std::abort();
        }
        return 0;
    }
    if (!stored || store.Get(kKeys[0]) != kStoredToken) {
        std::abort();
    }
    if (!store.Delete(kKeys[0]) || store.Get(kKeys[0]).has_value()) {
        std::abort();
    }
    // Everything else the file held is still there.
    const nlohmann::json after = nlohmann::json::parse(harness.Read(), nullptr, false);
    nlohmann::json expected = parsed;
    expected.erase(std::string(kKeys[0]));
    if (after != expected) {
        std::abort();
    }
    return 0;
}
