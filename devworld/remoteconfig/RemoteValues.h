#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace devworld {

// The remote-configuration values the devworld serves: a JSON object of key to value, starting
// with {"tarvixActive": true}. Safe to use from the server's threads and the test's.
class RemoteValues {
public:
    RemoteValues();

    // The values as a JSON object.
    std::string Document() const;
    // Sets every key of `changes`, a JSON object whose values are booleans, numbers or strings,
    // and answers the resulting document. Anything else throws std::invalid_argument with a
    // message fit for the reply, and changes nothing.
    std::string Merge(const std::string& changes);

private:
    mutable std::mutex _mutex;
    nlohmann::json _values;
};

}  // namespace devworld
