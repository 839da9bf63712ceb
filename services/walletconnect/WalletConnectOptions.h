#pragma once

#include "services/walletconnect/BridgeSocket.h"
#include "services/walletconnect/PeerMeta.h"

#include "engine/platform/Background.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace services {

// How a WalletConnect client is set up: where its bridge is, what it tells wallets about the
// game, which chain it asks for and which wallet it names as the default.
struct WalletConnectOptions {
    std::string bridgeUrl;
    PeerMeta clientMeta;
    std::optional<int> chainId;  // only a wish: the wallet decides the chain
    std::string defaultWallet;   // id or name of an entry of the wallet registry
    std::filesystem::path walletRegistryFile;
    std::filesystem::path caFile;  // extra trust for a wss bridge
    std::chrono::milliseconds reconnectDelay{1000};
    engine::Clock* clock = &engine::Clock::System();
    HostResolver resolve;  // empty: the system's resolver

    // From the settings under "walletconnect": bridge_url, chain_id, default_wallet,
    // wallet_registry (relative to the resources folder), ca_file, reconnect_delay_ms and the
    // client's metadata client.name, client.description, client.url and client.icons.
    static WalletConnectOptions FromSettings();
};

}  // namespace services
