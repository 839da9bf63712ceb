/*
 * Adds the wallet link server's address and token to a copy of the world's settings and writes the
 * result as indented JSON. The link server must be listening first, because its address contains
 * the port it was given.
 */
#include "app/WorldSettingsFile.h"

#include <algorithm>
#include <string>

#include "app/WalletLinkServer.h"
#include "devworld/SecretFile.h"

namespace skyport {

namespace {

// "walletconnect.devworld_wallet.link_url" -> /walletconnect/devworld_wallet/link_url: each dot is a section.
nlohmann::json::json_pointer SettingPointer(std::string key) {
    std::replace(key.begin(), key.end(), '.', '/');
    return nlohmann::json::json_pointer("/" + key);
}

}  // namespace

nlohmann::json WorldSettingsFile::Document(const nlohmann::json& worldSettings, const WalletLinkServer& walletLinks) {
    nlohmann::json document = worldSettings;
    // Indexing by pointer creates sections that do not exist yet and replaces a value already
    // stored under the key.
    document[SettingPointer(WalletLinkServer::UrlSetting)] = walletLinks.Url();
    document[SettingPointer(WalletLinkServer::TokenSetting)] = walletLinks.Token();
    return document;
}

void WorldSettingsFile::Write(const std::filesystem::path& file, const nlohmann::json& worldSettings,
                              const WalletLinkServer& walletLinks) {
    devworld::SecretFile::Write(file, Document(worldSettings, walletLinks).dump(2));
}

}  // namespace skyport
