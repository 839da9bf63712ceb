/*
 * Runs one table of logging calls twice: with verbose logging on, where a call must give exactly
 * one record of the expected level and text, and with it off, where no call may give a record. The
 * switch is set through static calls, so each test sets it first and relies on no earlier state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "sdk/core/TKLogger.h"

namespace {

using engine::LogLevel;
using Tarvix::TKLogger;

// One call and the record it must produce; the name only labels a failed check.
struct LoggedForm {
    const char* name;
    std::function<void()> write;
    LogLevel level;
    std::string line;
};

// The calls are stored, not made, so one table serves both switch settings. A tag adds a second
// bracket: "X" and "y" give "[TarvixSDK]|[X] y", "y" alone gives "[TarvixSDK] y".
std::vector<LoggedForm> AllForms() {
    return {
        {"info", [] { TKLogger::Log("Waiting to login"); }, LogLevel::Info, "[TarvixSDK] Waiting to login"},
        {"tagged info", [] { TKLogger::Log("TarvixSelfQA", "Tarvix SDK Initialized"); }, LogLevel::Info,
         "[TarvixSDK]|[TarvixSelfQA] Tarvix SDK Initialized"},
        {"warning", [] { TKLogger::LogWarning("y"); }, LogLevel::Warning, "[TarvixSDK] y"},
        {"tagged warning", [] { TKLogger::LogWarning("X", "y"); }, LogLevel::Warning, "[TarvixSDK]|[X] y"},
        {"error", [] { TKLogger::LogError("broken"); }, LogLevel::Error, "[TarvixSDK] broken"},
        {"tagged error", [] { TKLogger::LogError("Extensions", "broken"); }, LogLevel::Error,
         "[TarvixSDK]|[Extensions] broken"},
        {"built tagged warning", [] { TKLogger::LogWarning("X", [] { return std::string("built ") + "y"; }); },
         LogLevel::Warning, "[TarvixSDK]|[X] built y"},
    };
}

TEST(TKLoggerTest, WritesEachFormOnItsChannelWithThePrefixAndTag) {
    TKLogger::EnableVerboseLogging();
    for (const LoggedForm& form : AllForms()) {
        // A capture per form, so the count must be one and the first record belongs to this form.
        engine::LogCapture log;
        form.write();
        const auto records = log.Records();
        ASSERT_EQ(records.size(), 1u) << form.name;
        EXPECT_EQ(records[0].level, form.level) << form.name;
        EXPECT_EQ(records[0].message, form.line) << form.name;
    }
}

TEST(TKLoggerTest, WritesNothingAndBuildsNothingWhenVerboseLoggingIsOff) {
    TKLogger::DisableVerboseLogging();
    engine::LogCapture log;
    for (const LoggedForm& form : AllForms()) {
        form.write();
    }
    bool built = false;
    // The logger must check the switch before it calls the builder; the flag would show a message
    // built and then dropped.
    TKLogger::LogError([&] {
        built = true;
        return std::string("never");
    });
    EXPECT_TRUE(log.Records().empty());
    EXPECT_FALSE(built);
}

}  // namespace
