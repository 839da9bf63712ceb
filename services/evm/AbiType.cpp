/*
 * Translates an ABI type name into a kind, an element kind and a bit width. Parse tries string
 * first, then a trailing "[]", then the plain elementary names. ParseElementary serves both of the
 * last two cases, writing to elementKind or to kind, and a name it refuses ends in the throw at
 * the bottom.
 */
#include "services/evm/AbiType.h"

#include "services/evm/AbiError.h"

#include <charconv>
#include <string>

namespace services {
namespace {

constexpr std::string_view kArraySuffix = "[]";

// uint8 ... uint256 in steps of 8 (and "uint", the alias of uint256); kind and bits of a static
// elementary type, or false.
bool ParseElementary(std::string_view name, AbiType::Kind& kind, unsigned& bits) {
    if (name == "bool") {
        kind = AbiType::Kind::Bool;
        return true;
    }
    if (name == "address") {
        kind = AbiType::Kind::Address;
        return true;
    }
    if (name.substr(0, 4) != "uint") {
        return false;
    }
    // Written before the size is checked; when a bad size returns false, Parse throws and the
    // half-filled type is dropped.
    kind = AbiType::Kind::Uint;
    const std::string_view size = name.substr(4);
    if (size.empty()) {
        bits = 256;
        return true;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
    // from_chars stops at the first non-digit, so "256x" is caught by comparing end. The
    // leading-zero test refuses "uint08", which would otherwise read as 8.
    if (error != std::errc() || end != size.data() + size.size() || size[0] == '0' || value == 0 || value > 256 ||
        value % 8 != 0) {
        return false;
    }
    bits = value;
    return true;
}

}  // namespace

AbiType AbiType::Parse(std::string_view name) {
    AbiType type;
    if (name == "string") {
        type.kind = Kind::String;
        return type;
    }
    // Only one suffix is removed: "uint8[][]" leaves "uint8[]", whose size "8[]" is no number, so
    // nested arrays are refused.
    if (name.size() > kArraySuffix.size() && name.substr(name.size() - kArraySuffix.size()) == kArraySuffix) {
        type.kind = Kind::Array;
        if (ParseElementary(name.substr(0, name.size() - kArraySuffix.size()), type.elementKind, type.bits)) {
            return type;
        }
    } else if (ParseElementary(name, type.kind, type.bits)) {
        return type;
    }
    throw AbiError("the ABI type " + std::string(name) + " is not supported");
}

}  // namespace services
