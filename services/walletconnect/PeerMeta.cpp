/*
 * Converts a peer's description of itself to and from JSON. Writing puts out all four members even
 * when they are empty, while reading takes whatever is usable and never rejects the value.
 */
#include "services/walletconnect/PeerMeta.h"

#include <nlohmann/json.hpp>

namespace services {
namespace {

// A missing member and one of another type both read as an empty string.
std::string StringMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

nlohmann::json PeerMeta::ToJson() const {
    return {{"description", description}, {"url", url}, {"icons", icons}, {"name", name}};
}

PeerMeta PeerMeta::FromJson(const nlohmann::json& value) {
    PeerMeta meta;
    // Anything but an object, null included, gives empty metadata.
    if (!value.is_object()) return meta;
    meta.name = StringMember(value, "name");
    meta.description = StringMember(value, "description");
    meta.url = StringMember(value, "url");
    if (const auto icons = value.find("icons"); icons != value.end() && icons->is_array()) {
        for (const auto& icon : *icons) {
            // A non-string icon is skipped and the others are kept.
            if (icon.is_string()) meta.icons.push_back(icon.get<std::string>());
        }
    }
    return meta;
}

}  // namespace services
