#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The process log: information, warning and error channels written to the console and,
// once a file is opened, to a file. Safe to call from any thread; each call writes one entry.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Appends every later entry to this file as well (created with its folders if needed).
    static void OpenFile(const std::filesystem::path& file);
    static void SetConsoleEnabled(bool enabled);
};

struct LogRecord {
    LogLevel level;
    std::string message;
};

// Keeps a copy of every entry written while it exists, for tests.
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
