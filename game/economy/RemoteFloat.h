#pragma once

#include <optional>
#include <string_view>

namespace game {

// A number from remote configuration text: decimal, "." as separator whatever the locale,
// surrounding spaces and a leading "+" allowed. Anything else, and infinities and NaN, give nothing.
std::optional<float> ParseRemoteFloat(std::string_view text);

// A remote value and the range the game can live with.
struct RemoteRange {
    std::string_view key;
    // For a text that is not a number, or a number below min.
    float fallback = 1.0f;
    float min = 0.0f;
    // A larger number is held to max.
    float max = 1.0f;
};

// The number a remote text stands for, within its range. Remote values are read afresh on every
// use, so what is wrong with a text is logged once, not on every read.
float ReadRemoteFloat(const RemoteRange& range, std::string_view text);

}  // namespace game
