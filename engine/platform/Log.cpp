/*
 * Takes log entries from any thread and passes them, under one process-wide mutex, to captures,
 * the console and an optional rotating file. Write gives the raw entry to each capture first, then
 * asks LogRepeats which lines are due now, which may be none or several, and Deliver sends those
 * to the console and file. Flush drains the held counts along the same path. The file can be
 * opened, replaced or dropped after an error while logging goes on.
 */
#include "engine/platform/Log.h"

#include "engine/platform/LogRepeats.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

constexpr auto kFileFlushInterval = std::chrono::seconds(1);
constexpr const char* kLoggerName = "skyport";

// What a LogCapture receives: every entry as its caller wrote it, before repeats are folded.
struct CaptureSink {
    // Guards the records alone, so a capture can be read without the log's mutex. Write takes this
    // one while holding the log's; taking them in the other order could deadlock.
    std::mutex mutex;
    std::vector<LogRecord> records;
};

struct LogState {
    std::mutex mutex;
    LogRepeats repeats;
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    bool consoleEnabled = true;
    bool consoleVerbose = false;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::filesystem::path filePath;
    LogRepeats::Clock::time_point fileFlushed;
    std::vector<std::shared_ptr<CaptureSink>> captures;

    LogState() { console->set_pattern("%Y-%m-%d %H:%M:%S.%e [%^%l%$] %v"); }

    bool OnConsole(LogLevel level) const {
        return consoleEnabled && (consoleVerbose || level != LogLevel::Info);
    }

    // Under the mutex. A file that fails (a full disk, a folder removed) is dropped with one
    // line on the console, so the process goes on without it.
    void Deliver(const LogRecord& record, LogRepeats::Clock::time_point now) {
        const spdlog::details::log_msg message(kLoggerName, ToSpdlog(record.level), record.message);
        if (OnConsole(record.level)) console->log(message);
        if (!file) return;
        try {
            file->log(message);
            // Pushing information entries in groups saves disk writes: after a push at 0 s,
            // entries at 0.4 s and 0.9 s stay buffered, and one at 1.2 s pushes all three.
            if (record.level != LogLevel::Info || now - fileFlushed >= kFileFlushInterval) {
                file->flush();
                fileFlushed = now;
            }
        } catch (const std::exception& error) {
            DropFile(error);
        }
    }

    void FlushFile() {
        if (!file) return;
        try {
            file->flush();
        } catch (const std::exception& error) {
            DropFile(error);
        }
    }

    // Writes straight to the console sink, so the line shows even when the console is disabled.
    // Going through Log::Write would lock the mutex this thread already holds.
    void DropFile(const std::exception& error) {
        file.reset();
        const std::string line = "The log file " + filePath.string() + " could not be written (" + error.what() +
                                 "); the log goes on without it.";
        console->log(spdlog::details::log_msg(kLoggerName, spdlog::level::err, line));
    }

    static spdlog::level::level_enum ToSpdlog(LogLevel level) {
        switch (level) {
            case LogLevel::Warning: return spdlog::level::warn;
            case LogLevel::Error: return spdlog::level::err;
            case LogLevel::Info:
            case LogLevel::Milestone: break;
        }
        return spdlog::level::info;
    }
};

// Never destroyed: background threads (a socket reconnecting, a server stopping) may still log
// while the process exits and other statics are being torn down.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Milestone(std::string_view message) { Write(LogLevel::Milestone, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    const auto now = LogRepeats::Clock::now();
    std::lock_guard lock(state.mutex);
    // Captures are served before Admit, which may hold the entry back as a repeat.
    for (const auto& capture : state.captures) {
        std::lock_guard captureLock(capture->mutex);
        capture->records.push_back({level, std::string(message)});
    }
    for (const LogRecord& record : state.repeats.Admit(level, message, now)) {
        state.Deliver(record, now);
    }
}

void Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles) {
    std::filesystem::create_directories(file.parent_path());
    // Opened before the shared state is touched: if this throws, the earlier file stays in use.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keptFiles);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] [%t] %v");
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The old file is flushed while filePath still names it, so a failure is reported under the
    // right path.
    state.FlushFile();
    state.file = std::move(sink);
    state.filePath = file;
    state.fileFlushed = LogRepeats::Clock::now();
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

void Log::SetConsoleVerbose(bool verbose) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleVerbose = verbose;
}

void Log::Flush() {
    auto& state = State();
    const auto now = LogRepeats::Clock::now();
    std::lock_guard lock(state.mutex);
    // The count lines come first, so the push below takes them to the file too.
    for (const LogRecord& record : state.repeats.Drain()) {
        state.Deliver(record, now);
    }
    state.FlushFile();
    state.console->flush();
}

struct LogCapture::Sink final : CaptureSink {
    std::vector<LogRecord> Copy() {
        std::lock_guard lock(mutex);
        return records;
    }
    void Reset() {
        std::lock_guard lock(mutex);
        records.clear();
    }
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Under the log's mutex no Write can be halfway through the list, so nothing is added to this
    // capture after its removal. The cast gives the base pointer type the list holds.
    std::erase(state.captures, std::static_pointer_cast<CaptureSink>(_sink));
}

std::vector<LogRecord> LogCapture::Records() const { return _sink->Copy(); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts entries, not occurrences: one entry holding the text twice counts once, and an empty text
// matches every entry. It searches a copy, so logging is not held up meanwhile.
std::size_t LogCapture::Count(std::string_view text) const {
    const auto records = _sink->Copy();
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&](const LogRecord& record) {
        return record.message.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() { _sink->Reset(); }

}  // namespace engine
