#pragma once

#include <filesystem>
#include <memory>

namespace devworld {
class BridgeServer;
class ChainServer;
class NftHost;
class PlatformServer;
class RemoteConfigServer;
class WalletApp;
}  // namespace devworld

namespace skyport {

// The devworld running inside the game's process: the platform server, the remote values, the
// chain, the NFT host and the WalletConnect bridge on loopback, with a fresh API key, the demo
// wallet's NFTs seeded and every setting the SDK reads pointed at them, and the wallet app, which
// takes the "wc" links the game opens. In a window the wallet asks the player on screen; headless it
// answers as the walletconnect.devworld_wallet settings say.
class EmbeddedWorld {
public:
    // Starts the servers, keeping their state under `dataDirectory`; throws when one cannot start.
    EmbeddedWorld(const std::filesystem::path& dataDirectory, bool headless);
    ~EmbeddedWorld();
    EmbeddedWorld(const EmbeddedWorld&) = delete;
    EmbeddedWorld& operator=(const EmbeddedWorld&) = delete;

private:
    std::unique_ptr<devworld::PlatformServer> _platform;
    std::unique_ptr<devworld::RemoteConfigServer> _remoteValues;
    std::unique_ptr<devworld::NftHost> _nftHost;
    std::unique_ptr<devworld::ChainServer> _chain;
    std::unique_ptr<devworld::BridgeServer> _bridge;
    std::unique_ptr<devworld::WalletApp> _wallet;
};

}  // namespace skyport
