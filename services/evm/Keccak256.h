#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace services {

// Ethereum's hash: the original Keccak-256 padding (0x01), which differs from NIST SHA3-256 (0x06).
class Keccak256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Keccak256() = delete;

    static Digest Of(std::string_view bytes);
};

}  // namespace services
