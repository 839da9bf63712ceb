#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace services {

// What a WalletConnect peer shows of itself to the other side: its name, description, site and
// icons.
struct PeerMeta {
    std::string name;
    std::string description;
    std::string url;
    std::vector<std::string> icons;

    nlohmann::json ToJson() const;
    // Reads what is there: missing or mistyped members stay empty, since wallets send incomplete
    // metadata.
    static PeerMeta FromJson(const nlohmann::json& value);
};

}  // namespace services
