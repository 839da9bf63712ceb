#pragma once

#include "services/evm/AbiWord.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace devworld {

// Return and revert data in the ABI's encoding, as a contract writes it.
class ReturnData {
public:
    using Bytes = std::vector<std::uint8_t>;

    ReturnData() = delete;

    // Static values, one word each, in order.
    static Bytes Words(const std::vector<services::AbiWord::Bytes>& words);
    // A single string output: offset, byte length, the bytes padded with zeros to whole words.
    static Bytes String(std::string_view text);
    // A single T[] output of static elements: offset, count, one word per element.
    static Bytes WordArray(const std::vector<services::AbiWord::Bytes>& elements);
    // Error(string), what require and revert with a reason leave.
    static Bytes ErrorRevert(std::string_view reason);
    // Panic(uint256), what the compiler's checks leave (0x32: array index out of bounds).
    static Bytes PanicRevert(std::uint64_t code);
};

}  // namespace devworld
