/*
 * Turns remote configuration text into a float that lies within a caller's range. ReadRemoteFloat
 * parses the text, then picks the fallback, the upper bound or the number itself, and passes what
 * was wrong to WarnOnce. The last text warned about is kept per key for the life of the process,
 * so repeated reads stay quiet.
 */
#include "game/economy/RemoteFloat.h"

#include "game/controller/NumberText.h"

#include "engine/platform/Log.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <system_error>

namespace game {

namespace {

// Warns about a key's text unless that same text was the last one warned about for the key.
void WarnOnce(std::string_view key, std::string_view text, const std::string& consequence) {
    static std::map<std::string, std::string, std::less<>> warned;
    const auto found = warned.find(key);
    if (found != warned.end() && found->second == text) {
        return;
    }
    // One text is remembered per key, so a key that switches between two bad texts is logged at
    // each switch.
    warned.insert_or_assign(std::string(key), std::string(text));
    engine::Log::Warning("remote " + std::string(key) + " \"" + std::string(text) + "\" " + consequence);
}

}  // namespace

std::optional<float> ParseRemoteFloat(std::string_view text) {
    constexpr std::string_view SPACES = " \t\r\n";
    const std::size_t first = text.find_first_not_of(SPACES);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(SPACES) - first + 1);
    // std::from_chars takes no leading "+", so it is removed here. "+-5" is refused, as it would
    // otherwise parse as -5.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "1.5x"; the finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

float ReadRemoteFloat(const RemoteRange& range, std::string_view text) {
    const std::optional<float> value = ParseRemoteFloat(text);
    const std::string fallback = NumberText::Shortest(range.fallback);
    if (!value) {
        WarnOnce(range.key, text, "is not a number; using " + fallback);
        return range.fallback;
    }
    // Too low gives the fallback, not min: with range 0..100 and fallback 1, "-3" gives 1 while
    // "250" gives 100.
    if (*value < range.min) {
        WarnOnce(range.key, text, "is below " + NumberText::Shortest(range.min) + "; using " + fallback);
        return range.fallback;
    }
    if (*value > range.max) {
        WarnOnce(range.key, text, "is above " + NumberText::Shortest(range.max) + "; using " + NumberText::Shortest(range.max));
        return range.max;
    }
    return *value;
}

}  // namespace game
