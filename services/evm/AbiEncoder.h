#pragma once

#include "services/evm/AbiFunction.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace services {

// Call data for a contract function: the selector, then one word per argument.
class AbiEncoder {
public:
    AbiEncoder() = delete;

    // Arguments come as text: uintN in decimal, address as 0x and 40 hex digits, bool as true or
    // false. Throws AbiError for a wrong argument count, a malformed or too large value, or an
    // input type without a fixed size.
    static std::vector<std::uint8_t> EncodeCall(const AbiFunction& function, std::span<const std::string> arguments);
};

}  // namespace services
