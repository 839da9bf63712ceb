/*
 * Checks how repeated log lines are folded and how the log file is capped and rotated. LogRepeats
 * takes a level, a text and a time, and returns the records to write now: the entry itself, counts
 * held back earlier, or nothing. Its tests pass the time in, so windows go by without waiting. The
 * last two tests go through Log to a real file and read it after a flush, which also writes the
 * counts still held.
 */
#include "engine/platform/Log.h"
#include "engine/platform/LogRepeats.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;
using engine::LogRecord;
using engine::LogRepeats;

constexpr auto kWindow = LogRepeats::WINDOW;

std::vector<std::string> Messages(const std::vector<LogRecord>& records) {
    std::vector<std::string> messages;
    for (const LogRecord& record : records) messages.push_back(record.message);
    return messages;
}

using Lines = std::vector<std::string>;

class LogRepeatsTest : public testing::Test {
protected:
    // Admits one entry at `since` after the start and returns only the texts to be written, in
    // order; an empty result means the entry was held.
    Lines At(LogRepeats::Clock::duration since, LogLevel level, const std::string& message) {
        return Messages(repeats.Admit(level, message, start + since));
    }

    LogRepeats repeats;
    const LogRepeats::Clock::time_point start{};
};

TEST_F(LogRepeatsTest, ATextMetEveryFrameIsWrittenOncePerWindowWithItsCount) {
    const std::string fault = "Credential store credentials.json is not a regular file";
    EXPECT_EQ(At({}, LogLevel::Error, fault), Lines{fault});
    // Multiplying before dividing keeps each step inside the window: the last frame, 3599, falls
    // just short of it.
    for (int frame = 1; frame < 3600; ++frame) {
        ASSERT_EQ(At(frame * kWindow / 3600, LogLevel::Error, fault), Lines{}) << "frame " << frame;
    }
    // The entry that opens the next window counts as well: 3599 held ones and this one make 3600.
    // The count then starts again, so the single entry held after it is drained as 1.
    EXPECT_EQ(At(kWindow, LogLevel::Error, fault), Lines{fault + " (repeated 3600 times)"});
    EXPECT_EQ(At(kWindow + kWindow / 2, LogLevel::Error, fault), Lines{});
    EXPECT_EQ(Messages(repeats.Drain()), Lines{fault + " (repeated 1 times)"});
    EXPECT_EQ(Messages(repeats.Drain()), Lines{});
}

TEST_F(LogRepeatsTest, HeldCountIsWrittenBeforeTheFirstEntryAfterAQuietWindow) {
    EXPECT_EQ(At({}, LogLevel::Warning, "INTER_DELAY is not a number"), Lines{"INTER_DELAY is not a number"});
    EXPECT_EQ(At(std::chrono::seconds(1), LogLevel::Warning, "INTER_DELAY is not a number"), Lines{});
    EXPECT_EQ(At(std::chrono::seconds(2), LogLevel::Warning, "INTER_DELAY is not a number"), Lines{});
    EXPECT_EQ(At(std::chrono::seconds(3), LogLevel::Info, "vibration pulse"), Lines{"vibration pulse"})
        << "not quiet for a window yet";
    // The last warning came at 2 seconds, so a full window has now passed without one. Any entry,
    // even of another text, then brings out the held count ahead of itself.
    EXPECT_EQ(At(kWindow + std::chrono::seconds(2), LogLevel::Info, "vibration pulse"),
              (Lines{"INTER_DELAY is not a number (repeated 2 times)", "vibration pulse"}));
}

TEST_F(LogRepeatsTest, InformationIsNeverHeldAndEachLevelOfATextCountsApart) {
    EXPECT_EQ(At({}, LogLevel::Info, "Login Failed"), Lines{"Login Failed"});
    EXPECT_EQ(At({}, LogLevel::Info, "Login Failed"), Lines{"Login Failed"});
    EXPECT_EQ(At({}, LogLevel::Milestone, "Logged In Completed"), Lines{"Logged In Completed"});
    EXPECT_EQ(At({}, LogLevel::Milestone, "Logged In Completed"), Lines{"Logged In Completed"});
    // Warning and Error keep separate counts for one text, so the first Error is written although
    // the Warning came before it. Only the Error is repeated, which leaves one record to drain.
    EXPECT_EQ(At({}, LogLevel::Warning, "same text"), Lines{"same text"});
    EXPECT_EQ(At({}, LogLevel::Error, "same text"), Lines{"same text"});
    EXPECT_EQ(At({}, LogLevel::Error, "same text"), Lines{});
    const auto drained = repeats.Drain();
    ASSERT_EQ(drained.size(), 1u);
    EXPECT_EQ(drained[0].level, LogLevel::Error);
}

TEST_F(LogRepeatsTest, ManyDifferentTextsWriteTheirCountsRatherThanGrowTheTable) {
    const auto text = [](std::size_t index) { return "error " + std::to_string(index); };
    // Fills the table, with one repeat held for each text.
    for (std::size_t index = 0; index < LogRepeats::TRACKED; ++index) {
        const auto at = std::chrono::milliseconds(index);
        ASSERT_EQ(At(at, LogLevel::Error, text(index)), Lines{text(index)});
        ASSERT_EQ(At(at, LogLevel::Error, text(index)), Lines{});
    }
    // The table is full, so a new text first brings out the held counts, oldest first, and is
    // itself written last: TRACKED + 1 lines.
    const Lines written = At(std::chrono::seconds(1), LogLevel::Error, "one more");
    ASSERT_EQ(written.size(), LogRepeats::TRACKED + 1);
    EXPECT_EQ(written.front(), text(0) + " (repeated 1 times)");
    EXPECT_EQ(written.back(), "one more");
    // The entry for this text was dropped with its count, so the text is written in full again,
    // not held.
    EXPECT_EQ(At(std::chrono::seconds(2), LogLevel::Error, text(0)), Lines{text(0)}) << "followed afresh";
}

// Every caller of the process log gets the folding; a capture still sees what the code reported.
TEST(LogTest, RepeatedErrorsReachTheFileOnceAndTheirCountAtFlush) {
    TempFolder folder;
    const auto file = folder.Path() / "skyport.log";
    Log::OpenFile(file);
    engine::LogCapture log;
    for (int frame = 0; frame < 1000; ++frame) {
        Log::Error("The credentials could not be read");
    }
    Log::Info("a line in between");
    Log::Flush();

    // The capture sees each of the 1000 calls, while the file gets the first one and, at the
    // flush, a count of the other 999.
    EXPECT_EQ(log.Count("The credentials could not be read"), 1000u);
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(file));
    // Cuts off what stands before the message, up to the last "] " of the line, so a message used
    // here must not contain that itself.
    for (std::string line; std::getline(text, line);) lines.push_back(line.substr(line.rfind("] ") + 2));
    EXPECT_EQ(lines, (Lines{"The credentials could not be read", "a line in between",
                            "The credentials could not be read (repeated 999 times)"}));
}

TEST(LogTest, FileIsCappedAndRotatedKeepingTheNewestLines) {
    TempFolder folder;
    const auto file = folder.Path() / "logs" / "skyport.log";
    // 2000 lines of more than 100 bytes come to over 200,000 bytes, while three files of 16 KiB
    // hold 49,152. Old lines therefore have to be discarded, not just moved to another file.
    constexpr std::size_t kCap = 16 * 1024;
    // The 2 is the number of rotated files kept beside the current one, which makes three in the
    // folder.
    Log::OpenFile(file, kCap, 2);
    const std::string padding(100, '.');
    for (int line = 0; line < 2000; ++line) {
        Log::Info("line " + std::to_string(line) + " " + padding);
    }
    Log::Flush();

    for (const char* name : {"skyport.log", "skyport.1.log", "skyport.2.log"}) {
        const auto kept = folder.Path() / "logs" / name;
        ASSERT_TRUE(std::filesystem::exists(kept)) << name;
        EXPECT_LE(std::filesystem::file_size(kept), kCap) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "logs"), {}), 3);
    // The newest line must be in the current file, not in a rotated one.
    EXPECT_NE(ReadFile(file).find("line 1999 "), std::string::npos);
}

}  // namespace
