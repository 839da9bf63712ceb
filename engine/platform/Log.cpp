#include "engine/platform/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        sinks->add_sink(console);
        logger = std::make_shared<spdlog::logger>("skyport", sinks);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

// Never destroyed: background threads (a socket reconnecting, a server stopping) may still log
// while the process exits and other statics are being torn down.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Info: break;
    }
    return spdlog::level::info;
}

LogLevel FromSpdlog(spdlog::level::level_enum level) {
    if (level == spdlog::level::warn) return LogLevel::Warning;
    if (level >= spdlog::level::err) return LogLevel::Error;
    return LogLevel::Info;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    State().logger->log(ToSpdlog(level), "{}", message);
}

void Log::OpenFile(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] [%t] %v");
    State().sinks->add_sink(std::move(sink));
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    state.sinks->remove_sink(state.console);
    if (enabled) {
        state.sinks->add_sink(state.console);
    }
}

struct LogCapture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<LogRecord> records;

    std::vector<LogRecord> Copy() {
        std::lock_guard lock(mutex_);
        return records;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        records.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        records.push_back({FromSpdlog(msg.level), std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) { State().sinks->add_sink(_sink); }

LogCapture::~LogCapture() { State().sinks->remove_sink(_sink); }

std::vector<LogRecord> LogCapture::Records() const { return _sink->Copy(); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(std::string_view text) const {
    const auto records = _sink->Copy();
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&](const LogRecord& record) {
        return record.message.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() { _sink->Reset(); }

}  // namespace engine
