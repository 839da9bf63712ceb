#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A milestone is an information entry the quiet console shows too: one of the few moments a
// player watches for (the world is up, the device logged in, a wallet connected).
enum class LogLevel { Info, Milestone, Warning, Error };

// The process log: information, milestone, warning and error entries. Safe to call from any
// thread; each entry is written whole.
//
// The console (standard error) shows warnings, errors and milestones, or everything when verbose.
// The file, once opened, keeps every entry; it is capped at FILE_BYTES and rotated, keeping
// KEPT_FILES older files beside it (skyport.1.log is the newest of them), so it never holds more
// than (KEPT_FILES + 1) * FILE_BYTES. A warning or error that repeats is written once with a count
// on both (see LogRepeats). Milestones, warnings and errors reach the file's disk at once, other
// entries with the first entry a second or more after the last push; Flush pushes everything
// still held.
class Log {
public:
    static constexpr std::size_t FILE_BYTES = 5 * 1024 * 1024;
    static constexpr std::size_t KEPT_FILES = 3;

    static void Info(std::string_view message);
    static void Milestone(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Writes every later entry to this file as well (created with its folders if needed), in
    // place of a file opened before. Throws when it cannot be opened.
    static void OpenFile(const std::filesystem::path& file, std::size_t maxBytes = FILE_BYTES,
                         std::size_t keptFiles = KEPT_FILES);
    static void SetConsoleEnabled(bool enabled);
    // Verbose: the console shows information entries too.
    static void SetConsoleVerbose(bool verbose);
    // Writes the counts of held repeats and pushes what the file buffers to the disk. Call it on
    // every way out of the process.
    static void Flush();
};

struct LogRecord {
    LogLevel level;
    std::string message;
};

// Keeps a copy of every entry written while it exists, for tests: each as its caller wrote it,
// repeats included, so a test sees what the code reports rather than how the log folds it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    // True when some entry contains the text.
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
