#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace Tarvix {

// Builds a log message only when it is going to be written.
template <typename F>
concept LogMessageBuilder = std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, std::string_view>;

// The SDK's log lines on the engine log: "[TarvixSDK] message", or "[TarvixSDK]|[tag] message"
// with a caller tag. Nothing is written, errors included, unless verbose logging is on; its first
// state is the base configuration's VerboseLogs. Messages that take work to build are passed as
// a callable, which is only called when the line is written. Safe from any thread.
class TKLogger {
public:
    static constexpr std::string_view TARVIX_LOG_TAG = "[TarvixSDK]";

    TKLogger() = delete;

    static void EnableVerboseLogging();
    static void DisableVerboseLogging();
    static bool IsVerboseLoggingEnabled();

    static void Log(std::string_view log) { Write(engine::LogLevel::Info, std::nullopt, log); }
    static void Log(std::string_view logTag, std::string_view log) { Write(engine::LogLevel::Info, logTag, log); }
    // An information line the quiet console shows too: one of the few moments a player watches for.
    static void LogMilestone(std::string_view log) { Write(engine::LogLevel::Milestone, std::nullopt, log); }
    static void LogWarning(std::string_view log) { Write(engine::LogLevel::Warning, std::nullopt, log); }
    static void LogWarning(std::string_view logTag, std::string_view log) {
        Write(engine::LogLevel::Warning, logTag, log);
    }
    static void LogError(std::string_view log) { Write(engine::LogLevel::Error, std::nullopt, log); }
    static void LogError(std::string_view logTag, std::string_view log) { Write(engine::LogLevel::Error, logTag, log); }

    template <LogMessageBuilder F>
    static void Log(F&& build) { WriteBuilt(engine::LogLevel::Info, std::nullopt, build); }
    template <LogMessageBuilder F>
    static void Log(std::string_view logTag, F&& build) { WriteBuilt(engine::LogLevel::Info, logTag, build); }
    template <LogMessageBuilder F>
    static void LogWarning(F&& build) { WriteBuilt(engine::LogLevel::Warning, std::nullopt, build); }
    template <LogMessageBuilder F>
    static void LogWarning(std::string_view logTag, F&& build) { WriteBuilt(engine::LogLevel::Warning, logTag, build); }
    template <LogMessageBuilder F>
    static void LogError(F&& build) { WriteBuilt(engine::LogLevel::Error, std::nullopt, build); }
    template <LogMessageBuilder F>
    static void LogError(std::string_view logTag, F&& build) { WriteBuilt(engine::LogLevel::Error, logTag, build); }

private:
    template <typename F>
    static void WriteBuilt(engine::LogLevel level, std::optional<std::string_view> logTag, F& build) {
        if (!IsVerboseLoggingEnabled()) {
            return;
        }
        const auto message = build();
        WriteLine(level, logTag, message);
    }
    static void Write(engine::LogLevel level, std::optional<std::string_view> logTag, std::string_view log) {
        if (IsVerboseLoggingEnabled()) {
            WriteLine(level, logTag, log);
        }
    }
    static void WriteLine(engine::LogLevel level, std::optional<std::string_view> logTag, std::string_view log);
};

}  // namespace Tarvix
