#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace services {

// One 32-byte ABI word holding an unsigned integer, big-endian. Token ids are full 256-bit
// numbers, so the decimal conversions work on all 32 bytes.
class AbiWord {
public:
    static constexpr std::size_t kSize = 32;
    using Bytes = std::array<std::uint8_t, kSize>;

    AbiWord() = delete;

    // Plain decimal digits (no sign, spaces, prefix or exponent); throws AbiError when the text is
    // not such a number or the value needs more than `bits` bits.
    static Bytes FromDecimal(std::string_view text, unsigned bits = 256);
    static Bytes FromUint64(std::uint64_t value);
    // Decimal without leading zeros; "0" for zero.
    static std::string ToDecimal(std::span<const std::uint8_t, kSize> word);
    // The value when its upper 24 bytes are zero, so offsets and lengths cannot wrap around.
    static std::optional<std::uint64_t> ToUint64(std::span<const std::uint8_t, kSize> word);
    // True when no bit above the low `bits` bits is set.
    static bool FitsIn(std::span<const std::uint8_t, kSize> word, unsigned bits);
};

}  // namespace services
