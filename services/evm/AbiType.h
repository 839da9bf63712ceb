#pragma once

#include <string_view>

namespace services {

// The ABI types this codec reads and writes: uintN, bool, address, string, and dynamic arrays
// (T[]) of uintN, bool or address. These cover the association contract's reads.
struct AbiType {
    enum class Kind { Uint, Bool, Address, String, Array };

    Kind kind = Kind::Uint;
    Kind elementKind = Kind::Uint;  // of an Array
    unsigned bits = 256;            // of a Uint, or of an Array's Uint elements

    // Throws AbiError for a type name outside the list above.
    static AbiType Parse(std::string_view name);

    // Written in the tail with an offset in the head.
    bool IsDynamic() const { return kind == Kind::String || kind == Kind::Array; }
};

}  // namespace services
