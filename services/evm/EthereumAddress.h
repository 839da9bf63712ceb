#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace services {

// The 20 bytes of an account or contract address and its text forms.
class EthereumAddress {
public:
    static constexpr std::size_t kSize = 20;
    using Bytes = std::array<std::uint8_t, kSize>;

    EthereumAddress() = delete;

    // "0x" (or "0X") and exactly 40 hex digits of any case; throws AbiError otherwise. The case is
    // not checked against the checksum: wallets hand over lower-case addresses too.
    static Bytes Parse(std::string_view text);
    // "0x" and 40 lower-case digits, as requests carry it.
    static std::string LowerCase(std::span<const std::uint8_t, kSize> address);
    // "0x" and 40 digits with the EIP-55 mixed-case checksum.
    static std::string Checksummed(std::span<const std::uint8_t, kSize> address);
};

}  // namespace services
