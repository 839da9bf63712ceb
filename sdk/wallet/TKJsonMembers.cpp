/*
 * Finds members of a JSON object whatever the letter case of their names and reads them as text.
 * Text treats an absent member, a null one and a non-object alike, as "".
 */
#include "sdk/wallet/TKJsonMembers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Tarvix {

namespace {

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, [](char a, char b) {
        // The casts matter because std::tolower is undefined for the negative values a plain char
        // can hold.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

const nlohmann::json* TKJsonMembers::Find(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    // The first match wins: keys iterate sorted, so "ID" is taken before "id".
    for (const auto& [key, value] : object.items()) {
        if (EqualsIgnoringCase(key, name)) {
            return &value;
        }
    }
    return nullptr;
}

std::string TKJsonMembers::Text(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* value = Find(object, name);
    if (value == nullptr || value->is_null()) {
        return "";
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_structured()) {
        throw std::invalid_argument("The member '" + std::string(name) + "' holds " + value->type_name() +
                                    " where text is expected");
    }
    // Numbers and booleans keep their JSON spelling: 137 gives "137".
    return value->dump();
}

}  // namespace Tarvix
