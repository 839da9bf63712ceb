#pragma once

#include "services/evm/AbiFunction.h"

#include <cstdint>
#include <span>
#include <string>

namespace services {

// Return data of a contract function as the text its callers read:
//   uintN             decimal, no leading zeros ("0" for zero)
//   bool              true or false
//   address           0x and 40 digits, EIP-55 checksummed
//   string            the decoded bytes themselves, not quoted, escaped or trimmed
//   T[]               a compact JSON array of element texts: ["12","7"], or []
//   several outputs   a compact JSON object in output order, each member named as its output
//                     (its position when unnamed), each value the text above as a JSON string
//                     (an array as an array of strings)
class AbiDecoder {
public:
    AbiDecoder() = delete;

    // Data longer than the outputs need is fine. Throws AbiError for data that is too short, an
    // offset, length or count that points past the end, set bits above a uintN's size or in an
    // address's upper 12 bytes, or a bool other than 0 or 1.
    static std::string DecodeResult(const AbiFunction& function, std::span<const std::uint8_t> data);
};

}  // namespace services
