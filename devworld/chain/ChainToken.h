#pragma once

#include <string>

namespace devworld {

// One token of the association contract as the chain holds it. Numbers are decimal text, since
// ids and item fields are 256-bit.
struct ChainToken {
    std::string id;
    std::string owner;  // 0x and 40 hex digits
    std::string uri;
    std::string dob = "0";  // when the token was made, Unix milliseconds; the gameplay lock counts from here
    std::string summonCount = "0";
    std::string lastSummoned = "0";
    std::string summonedFrom = "0";
    bool summoned = false;
};

}  // namespace devworld
