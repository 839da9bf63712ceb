#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace skyport {

class WalletLinkServer;

// The settings file `skyport --world external --settings FILE` reads to play against a devworld
// in another program: the world's settings and the way to its wallet app.
class WorldSettingsFile {
public:
    // The file's document: WorldSettings plus the wallet link server's address and token.
    static nlohmann::json Document(const nlohmann::json& worldSettings, const WalletLinkServer& walletLinks);
    // Writes the document readable only by this user, since it holds the API key and the link
    // token; throws std::system_error when it cannot be written.
    static void Write(const std::filesystem::path& file, const nlohmann::json& worldSettings,
                      const WalletLinkServer& walletLinks);
};

}  // namespace skyport
