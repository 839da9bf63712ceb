/*
 * Fills the client's options from the application settings, leaving the clock and the resolver at
 * their defaults.
 */
#include "services/walletconnect/WalletConnectOptions.h"

#include "engine/platform/Settings.h"

namespace services {

using engine::Settings;

WalletConnectOptions WalletConnectOptions::FromSettings() {
    WalletConnectOptions options;
    options.bridgeUrl = Settings::GetString("walletconnect.bridge_url");
    options.clientMeta.name = Settings::GetString("walletconnect.client.name");
    options.clientMeta.description = Settings::GetString("walletconnect.client.description");
    options.clientMeta.url = Settings::GetString("walletconnect.client.url");
    options.clientMeta.icons = Settings::GetStringList("walletconnect.client.icons");
    // Read only when present, so that an unset chain stays empty and is not mistaken for a number.
    if (Settings::Has("walletconnect.chain_id")) options.chainId = Settings::GetInt("walletconnect.chain_id");
    options.defaultWallet = Settings::GetString("walletconnect.default_wallet");
    const std::string registry = Settings::GetString("walletconnect.wallet_registry");
    // Joining an empty name would yield the resources folder itself, so the path stays empty
    // instead. By the rules of std::filesystem, an absolute setting replaces the folder.
    if (!registry.empty()) options.walletRegistryFile = Settings::ResourcesDirectory() / registry;
    options.caFile = Settings::GetString("walletconnect.ca_file");
    // The fallback of 1000 ms matches the member's own default in the struct; keep the two in
    // step.
    options.reconnectDelay = std::chrono::milliseconds(Settings::GetInt("walletconnect.reconnect_delay_ms", 1000));
    return options;
}

}  // namespace services
