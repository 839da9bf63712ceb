#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Tarvix {

// Reads JSON documents from outside (NFT metadata, contract records) the forgiving way their
// writers expect: members are found by name regardless of case, and scalar values are read as text.
class TKJsonMembers {
public:
    TKJsonMembers() = delete;

    // The first member of the object whose name equals `name` ignoring ASCII case; null when
    // there is none or `object` is not an object.
    static const nlohmann::json* Find(const nlohmann::json& object, std::string_view name);
    // The member's value as text: a string as it is, a number or bool as JSON writes it, "" for
    // null or a missing member. Throws std::invalid_argument for an object or array.
    static std::string Text(const nlohmann::json& object, std::string_view name);
};

}  // namespace Tarvix
