#pragma once

#include <string>

namespace services {

// One wallet app of the wallet registry and how it is reached on a phone.
struct WalletEntry {
    std::string id;
    std::string name;
    std::string homepage;
    std::string nativeLink;     // the app's own scheme, for example "metamask:"
    std::string universalLink;  // the https address that opens the app
    std::string androidPackage;
    std::string iosIdentifier;
};

}  // namespace services
