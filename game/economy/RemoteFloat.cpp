#include "game/economy/RemoteFloat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace game {

std::optional<float> ParseRemoteFloat(std::string_view text) {
    constexpr std::string_view SPACES = " \t\r\n";
    const std::size_t first = text.find_first_not_of(SPACES);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(SPACES) - first + 1);
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace game
