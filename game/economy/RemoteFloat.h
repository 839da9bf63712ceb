#pragma once

#include <optional>
#include <string_view>

namespace game {

// A number from remote configuration text: decimal, "." as separator whatever the locale,
// surrounding spaces and a leading "+" allowed. Anything else, and infinities and NaN, give nothing.
std::optional<float> ParseRemoteFloat(std::string_view text);

}  // namespace game
