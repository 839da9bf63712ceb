#pragma once

#include "engine/platform/Log.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Folds repeated warnings and errors into counts, so a fault met every frame fills a line a
// minute rather than the log. A text (with its level) is written at most once per WINDOW; later
// occurrences are held as a count, written as "<text> (repeated N times)", N being the
// occurrences since the text's last line, when one of these comes first:
//   - the text comes again once its window is over (the count line stands for that occurrence);
//   - any other entry is written after the text has been quiet for a whole window;
//   - the log is flushed (Drain).
// Information entries are never held. At most TRACKED texts are followed; when more come, the
// held counts are written and the following starts afresh. Not thread-safe: Log serialises it.
class LogRepeats {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration WINDOW = std::chrono::seconds(60);
    static constexpr std::size_t TRACKED = 256;

    // The entries to write for this one, oldest first: held counts that are due, then the entry
    // itself (or its count line) unless it is held.
    std::vector<LogRecord> Admit(LogLevel level, std::string_view message, Clock::time_point now);
    // The held counts of every text, which are then forgotten with the texts themselves.
    std::vector<LogRecord> Drain();

private:
    struct Text {
        LogLevel level;
        Clock::time_point written;
        Clock::time_point lastSeen;
        long long held = 0;
    };

    void TakeQuietCounts(Clock::time_point now, std::vector<LogRecord>& out);
    void MakeRoom(Clock::time_point now, std::vector<LogRecord>& out);
    static LogRecord CountLine(const std::string& key, const Text& text, long long count);

    // Keyed by the level's number and the message, so a warning and an error of one text differ.
    std::unordered_map<std::string, Text> _texts;
    std::size_t _heldTexts = 0;
};

}  // namespace engine
