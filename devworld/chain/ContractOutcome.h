#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devworld {

// What one call of a contract did: its return data, or a revert with the revert data (which may
// be empty) and the reason a node spells out in its error message.
struct ContractOutcome {
    bool reverted = false;
    std::vector<std::uint8_t> data;
    std::string reason;
};

}  // namespace devworld
