/*
 * Converts between the text of an address and its 20 bytes. Parse checks length and prefix and
 * leaves the digits to Hex::Decode. LowerCase and Checksummed write the bytes back as text, the
 * latter raising some letters as a hash of the digits dictates.
 */
#include "services/evm/EthereumAddress.h"

#include "services/evm/AbiError.h"
#include "services/evm/Hex.h"
#include "services/evm/Keccak256.h"

#include <algorithm>

namespace services {

EthereumAddress::Bytes EthereumAddress::Parse(std::string_view text) {
    // The length comes first, so that text[0] and text[1] exist when they are read.
    if (text.size() != 2 + 2 * kSize || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        throw AbiError("an address is 0x followed by 40 hex digits");
    }
    const auto bytes = Hex::Decode(text.substr(2));
    if (!bytes) {
        throw AbiError("an address is 0x followed by 40 hex digits");
    }
    Bytes address{};
    std::copy(bytes->begin(), bytes->end(), address.begin());
    return address;
}

std::string EthereumAddress::LowerCase(std::span<const std::uint8_t, kSize> address) {
    return "0x" + Hex::Encode(address);
}

std::string EthereumAddress::Checksummed(std::span<const std::uint8_t, kSize> address) {
    std::string digits = Hex::Encode(address);
    // The hash is taken over the lower-case text, not over the raw bytes.
    const Keccak256::Digest hash = Keccak256::Of(digits);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::uint8_t hashByte = hash[i / 2];
        // Each hash byte serves two digits, high half first: with a first byte of 0x3A, digit 0
        // gets 3 and stays as it is, while digit 1 gets 10 and is raised if it is a letter.
        const int hashDigit = i % 2 == 0 ? hashByte >> 4 : hashByte & 0x0F;
        if (digits[i] >= 'a' && digits[i] <= 'f' && hashDigit >= 8) {
            digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
        }
    }
    return "0x" + digits;
}

}  // namespace services
