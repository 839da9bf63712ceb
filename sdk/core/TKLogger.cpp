/*
 * Holds the verbose switch in one atomic, settled from the base configuration at the first check
 * unless Enable or Disable came earlier, and assembles the lines that pass it.
 */
#include "sdk/core/TKLogger.h"

#include <atomic>

#include "sdk/core/TarvixConfigs.h"

namespace Tarvix {

namespace {

enum class Switch { Unread, On, Off };

std::atomic<Switch> verboseLoggingEnabled{Switch::Unread};

}  // namespace

void TKLogger::EnableVerboseLogging() { verboseLoggingEnabled.store(Switch::On); }

void TKLogger::DisableVerboseLogging() { verboseLoggingEnabled.store(Switch::Off); }

bool TKLogger::IsVerboseLoggingEnabled() {
    Switch current = verboseLoggingEnabled.load(std::memory_order_relaxed);
    if (current == Switch::Unread) {
        // A switch set meanwhile by Enable or Disable wins over the configuration.
        const Switch configured = TarvixConfigs::BaseConfig()->VerboseLogs ? Switch::On : Switch::Off;
        verboseLoggingEnabled.compare_exchange_strong(current, configured);
        // A successful exchange leaves `current` at Unread, so without this second load the first
        // check would return false even with VerboseLogs on.
        current = verboseLoggingEnabled.load();
    }
    return current == Switch::On;
}

void TKLogger::WriteLine(engine::LogLevel level, std::optional<std::string_view> logTag, std::string_view log) {
    std::string line;
    // The 4 covers "|[" and "] ": tag "Net" with message "up" takes 11 + 3 + 2 + 4 = 20
    // characters.
    line.reserve(TARVIX_LOG_TAG.size() + logTag.value_or("").size() + log.size() + 4);
    line += TARVIX_LOG_TAG;
    if (logTag) {
        line += "|[";
        line += *logTag;
        line += "] ";
    } else {
        line += ' ';
    }
    line += log;
    engine::Log::Write(level, line);
}

}  // namespace Tarvix
