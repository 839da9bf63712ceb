/*
 * Keeps string secrets in one JSON object on disk and goes back to that file on each Get, Set and
 * Delete, holding no copy between calls. A call takes the store's mutex, reads and checks the
 * whole file through ReadReportingOnce, then looks up or changes one key. A change goes on to
 * WriteStore, which fills a temporary file beside the old one and renames it into place. A file
 * with a problem yields no values, so a change stops before WriteStore.
 */
#include "engine/platform/CredentialStore.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string SystemError() { return std::strerror(errno); }

// Owns one descriptor and closes it on scope exit; a negative number from a failed open is left
// alone. Copying is barred because two owners would close the same number twice, when it may
// already belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : _descriptor(descriptor) {}
    ~FileDescriptor() {
        if (_descriptor >= 0) close(_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _descriptor; }
    bool Close() {
        const int descriptor = _descriptor;
        _descriptor = -1;
        return close(descriptor) == 0;
    }

private:
    int _descriptor;
};

// write may take fewer bytes than offered, so the loop offers the rest again: of 100 bytes with 60
// taken, the next pass sends the last 40. A call interrupted by a signal is repeated.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : _file(std::move(file)) {}

CredentialStore& CredentialStore::Shared() {
    static CredentialStore store(Application::DataDirectory() / "credentials.json");
    return store;
}

namespace {

// The whole store, or why it cannot be used. A file that exists but cannot be used is never
// overwritten, so the secrets in it are not lost.
struct StoreContent {
    std::optional<Json> values;
    std::string problem;
};

StoreContent ReadStore(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return {Json::object(), {}};
    if (!std::filesystem::is_regular_file(status)) {
        return {std::nullopt, "Credential store " + file.string() + " is not a regular file; it is left unchanged."};
    }
    std::ifstream stream(file);
    if (!stream) return {std::nullopt, "Credential store " + file.string() + " could not be read."};
    try {
        Json values = Json::parse(stream);
        // Valid JSON that is not an object, such as [1, 2], falls through to the damaged result as
        // well, since it has no keys.
        if (values.is_object()) return {std::move(values), {}};
    } catch (const Json::exception&) {
    } catch (const std::ios_base::failure& failure) {
        return {std::nullopt, "Credential store " + file.string() + " could not be read (" + failure.code().message() + ")."};
    }
    return {std::nullopt, "Credential store " + file.string() + " is damaged; it is left unchanged."};
}

// A caller asking again every frame meets the same problem: it is reported once, until it changes.
std::optional<Json> ReadReportingOnce(const std::filesystem::path& file, std::string& reportedProblem) {
    StoreContent content = ReadStore(file);
    if (!content.problem.empty() && content.problem != reportedProblem) Log::Error(content.problem);
    // Stored even when empty: a good read clears it, so the same problem is logged again if it
    // comes back later.
    reportedProblem = std::move(content.problem);
    return std::move(content.values);
}

bool WriteStore(const std::filesystem::path& file, const Json& values) {
    std::string text;
    try {
        text = values.dump();
    } catch (const Json::exception&) {
        Log::Error("Credential store " + file.string() + ": a value is not valid UTF-8; nothing was written.");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const auto temporary = file.string() + ".tmp";
    // A temporary file left by a crash would make O_EXCL refuse the name. The name is fixed, so
    // callers hold the store's mutex.
    unlink(temporary.c_str());
    FileDescriptor descriptor(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (descriptor.Get() < 0) {
        Log::Error("Credential store " + temporary + " could not be created: " + SystemError());
        return false;
    }
    // The umask may only narrow the mode; set it exactly.
    const bool written = fchmod(descriptor.Get(), 0600) == 0 && WriteAll(descriptor.Get(), text) &&
                         fsync(descriptor.Get()) == 0 && descriptor.Close();
    // The steps stop at the first failure, so errno still holds its reason, and the log line reads
    // it before unlink can change it. Syncing before the rename keeps a power loss from leaving
    // the new name on incomplete contents.
    if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
        Log::Error("Credential store " + file.string() + " could not be written: " + SystemError());
        unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    FileDescriptor folder(open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) fsync(folder.Get());
    return true;
}

}  // namespace

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    std::lock_guard lock(_mutex);
    const auto values = ReadReportingOnce(_file, _reportedProblem);
    if (!values) return std::nullopt;
    const auto found = values->find(key);
    if (found == values->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool CredentialStore::Set(std::string_view key, std::string_view value) {
    // Held from the read to the rename; otherwise two threads setting different keys could each
    // write back a store without the other's change.
    std::lock_guard lock(_mutex);
    auto values = ReadReportingOnce(_file, _reportedProblem);
    if (!values) return false;
    (*values)[std::string(key)] = std::string(value);
    return WriteStore(_file, *values);
}

bool CredentialStore::Delete(std::string_view key) {
    std::lock_guard lock(_mutex);
    auto values = ReadReportingOnce(_file, _reportedProblem);
    if (!values) return false;
    if (values->erase(std::string(key)) == 0) return true;
    return WriteStore(_file, *values);
}

}  // namespace engine
