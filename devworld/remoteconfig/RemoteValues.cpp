/*
 * Holds one JSON object under a mutex and hands it out as indented text. Merge parses and checks
 * its input before locking or changing anything.
 */
#include "devworld/remoteconfig/RemoteValues.h"

#include <stdexcept>

namespace devworld {

RemoteValues::RemoteValues() : _values({{"tarvixActive", true}}) {}

std::string RemoteValues::Document() const {
    std::lock_guard lock(_mutex);
    return _values.dump(2);
}

std::string RemoteValues::Merge(const std::string& changes) {
    const auto request = nlohmann::json::parse(changes, nullptr, false);
    if (!request.is_object()) {
        throw std::invalid_argument("the body must be a JSON object of values");
    }
    // All values are checked before the update: {"a": 1, "b": null} throws at "b" and leaves "a"
    // unset.
    for (const auto& [key, value] : request.items()) {
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            throw std::invalid_argument("the value of \"" + key + "\" must be a boolean, a number or a string");
        }
    }
    std::lock_guard lock(_mutex);
    _values.update(request);
    return _values.dump(2);
}

}  // namespace devworld
