#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Typed key/value preferences in one SQLite file (WAL mode, full sync). Each key holds one value
// of one type; reading it as another type gives the default. Keys are case-sensitive.
//
// Every Set and Delete is written to the file at once, as its own transaction, unless it runs
// inside Batch, whose writes land together in one transaction: after a crash the file holds all
// of a batch or none of it. Write failures are logged as errors and reported by a false result.
// A file that cannot be written (a read-only or full folder) is opened for reading only: its
// values are read, and one error line at opening says that nothing can be saved; a file that
// cannot be opened at all reads as defaults, said the same way. Writes then fail without a line
// each. Safe to use from several threads.
class PreferenceStore {
public:
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // False when the file could not be opened; every later call then fails.
    bool IsOpen() const;
    // True when nothing written can be kept: the file is open for reading only, or not open.
    bool IsReadOnly() const;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Runs `writes` (which calls this store's setters) inside one transaction. When `writes`
    // throws or any of its writes fails, nothing of the batch is kept; an exception is rethrown.
    // A batch inside a batch joins the outer one.
    bool Batch(const std::function<void()>& writes);

    // Moves the write-ahead log into the main file; the writes themselves are already durable.
    bool Save();

private:
    struct Database;
    std::unique_ptr<Database> _database;
};

}  // namespace engine
