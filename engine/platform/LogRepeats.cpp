/*
 * Decides which log lines are written now and which warnings and errors are only counted. Admit
 * first releases counts of texts that have gone quiet, then passes, holds or folds the new entry.
 * _heldTexts is the number of texts with a count above zero, so each change of a count to or from
 * zero must adjust it; at zero Admit skips the scan.
 */
#include "engine/platform/LogRepeats.h"

#include <algorithm>

namespace engine {

std::vector<LogRecord> LogRepeats::Admit(LogLevel level, std::string_view message, Clock::time_point now) {
    std::vector<LogRecord> out;
    if (_heldTexts > 0) TakeQuietCounts(now, out);
    if (level != LogLevel::Warning && level != LogLevel::Error) {
        out.push_back({level, std::string(message)});
        return out;
    }
    std::string key(1, static_cast<char>('0' + static_cast<int>(level)));
    key += message;
    auto found = _texts.find(key);
    if (found == _texts.end()) {
        MakeRoom(now, out);
        _texts.emplace(std::move(key), Text{level, now, now, 0});
        out.push_back({level, std::string(message)});
        return out;
    }
    Text& text = found->second;
    text.lastSeen = now;
    if (now - text.written < WINDOW) {
        if (text.held++ == 0) ++_heldTexts;
        return out;
    }
    text.written = now;
    if (text.held == 0) {
        out.push_back({level, std::string(message)});
        return out;
    }
    // This occurrence is part of the count. For an error at 0, 10, 20 and 70 s, the first is
    // written, the next two are held, and the last gives "(repeated 3 times)".
    out.push_back(CountLine(found->first, text, text.held + 1));
    text.held = 0;
    --_heldTexts;
    return out;
}

std::vector<LogRecord> LogRepeats::Drain() {
    std::vector<std::pair<Clock::time_point, LogRecord>> held;
    for (const auto& [key, text] : _texts) {
        if (text.held > 0) held.emplace_back(text.lastSeen, CountLine(key, text, text.held));
    }
    _texts.clear();
    _heldTexts = 0;
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LogRecord> out;
    out.reserve(held.size());
    for (auto& [lastSeen, record] : held) out.push_back(std::move(record));
    return out;
}

void LogRepeats::TakeQuietCounts(Clock::time_point now, std::vector<LogRecord>& out) {
    for (auto& [key, text] : _texts) {
        if (text.held > 0 && now - text.lastSeen >= WINDOW) {
            out.push_back(CountLine(key, text, text.held));
            text.held = 0;
            --_heldTexts;
        }
    }
}

void LogRepeats::MakeRoom(Clock::time_point now, std::vector<LogRecord>& out) {
    if (_texts.size() < TRACKED) return;
    // Forgetting these loses nothing: their window is over and no count is held, so their next
    // occurrence would be written in full anyway.
    std::erase_if(_texts, [&](const auto& entry) { return entry.second.held == 0 && now - entry.second.written >= WINDOW; });
    if (_texts.size() < TRACKED) return;
    for (LogRecord& record : Drain()) out.push_back(std::move(record));
}

LogRecord LogRepeats::CountLine(const std::string& key, const Text& text, long long count) {
    // The first character of the key is the level's digit, not part of the message.
    return {text.level, key.substr(1) + " (repeated " + std::to_string(count) + " times)"};
}

}  // namespace engine
