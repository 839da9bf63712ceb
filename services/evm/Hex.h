#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Hex text of byte strings as JSON-RPC carries them.
class Hex {
public:
    Hex() = delete;

    // Lower-case digits, without a prefix.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Digits of either case, without a prefix; none for an odd count or a non-hex character.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view digits);
    // The value of one hex digit, or -1.
    static int DigitValue(char digit);
};

}  // namespace services
