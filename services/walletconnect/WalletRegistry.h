#pragma once

#include "services/walletconnect/WalletEntry.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace services {

// The wallet apps the game knows, read from the registry file shipped in the resources, since
// no network is assumed: {"wallets": [{"id", "name", "homepage", "mobile": {"native",
// "universal"}, "app": {"android", "ios"}}, ...]}.
class WalletRegistry {
public:
    // Throws std::runtime_error naming the file and the fault when it cannot be read, is not
    // JSON of that shape, or an entry lacks its id or name.
    static WalletRegistry Load(const std::filesystem::path& file);

    const std::vector<WalletEntry>& Entries() const { return _entries; }
    // The entry whose id or name matches without regard to case; null when there is none.
    const WalletEntry* Find(std::string_view idOrName) const;

private:
    std::vector<WalletEntry> _entries;
};

}  // namespace services
