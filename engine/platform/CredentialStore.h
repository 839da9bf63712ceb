#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Secrets (login tokens) in a small JSON file that only the user can read (mode 0600), kept apart
// from the preferences. Every change rewrites the file atomically: a temporary file created with
// mode 0600 is written, synced and renamed over the old one, so a crash leaves the old or the new
// file, never a partial one. Values never appear in log lines; only key names do. A file that
// cannot be used (damaged, unreadable, not a file) is left as it is, reported once, and every
// call fails until it is mended.
class CredentialStore {
public:
    explicit CredentialStore(std::filesystem::path file);

    std::optional<std::string> Get(std::string_view key) const;
    bool Set(std::string_view key, std::string_view value);
    // True when the key is gone afterwards, also when it was never there.
    bool Delete(std::string_view key);

    const std::filesystem::path& File() const { return _file; }

    // The app's store: credentials.json in the data directory.
    static CredentialStore& Shared();

private:
    std::filesystem::path _file;
    mutable std::mutex _mutex;
    // The last problem the file was reported with; guarded by _mutex.
    mutable std::string _reportedProblem;
};

}  // namespace engine
