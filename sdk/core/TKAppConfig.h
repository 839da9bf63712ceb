#pragma once

#include <string>

namespace Tarvix {

// What the per-platform configurations share.
struct TKAppConfig {
    virtual ~TKAppConfig() = default;

    std::string Icon;
    std::string AppId;
    // The app's display name, shown in the login diagnostics.
    std::string Name;
    // The app's platform API key, sent with every login; a secret, never logged. Empty stops the login.
    std::string TKApiKey;

    // The app's id in the store of this record's platform.
    virtual const std::string& StoreId() const = 0;
};

}  // namespace Tarvix
