#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace devworld {
class BridgeServer;
class ChainServer;
class NftHost;
class PlatformServer;
class RemoteConfigServer;
class WalletApp;
}  // namespace devworld

namespace skyport {

struct WorldOptions {
    // The servers keep their state here.
    std::filesystem::path dataDirectory;
    // In a window the wallet asks the player on screen; headless it answers as the
    // walletconnect.devworld_wallet settings say.
    bool headless = true;
    // The game runs in this process: the world's settings become this process's settings, and
    // the wallet app takes the "wc" links the process opens. Off for a world serving another
    // program, which reads WorldSettings instead.
    bool inProcess = true;
    // The API key logins must carry; empty: a fresh one.
    std::string apiKey;
    std::uint16_t platformPort = 0;  // 0 picks a free port on 127.0.0.1
    std::chrono::milliseconds sessionLifetime{std::chrono::hours(1)};
    std::chrono::milliseconds serverTimeOffset{0};  // added to the platform's clock in logins
};

// The devworld on loopback: the platform server, the remote values, the chain, the NFT host and
// the WalletConnect bridge, with the demo wallet's NFTs seeded, and the wallet app. Inside the
// game's process (`skyport`) every setting the SDK reads is pointed at them; `skyport-devworld`
// runs the same world for a game in another process and hands it WorldSettings.
class EmbeddedWorld {
public:
    // Starts the servers; throws when one cannot start.
    explicit EmbeddedWorld(const WorldOptions& options);
    // The world inside the game's process, with a fresh API key.
    EmbeddedWorld(const std::filesystem::path& dataDirectory, bool headless);
    ~EmbeddedWorld();
    EmbeddedWorld(const EmbeddedWorld&) = delete;
    EmbeddedWorld& operator=(const EmbeddedWorld&) = delete;

    // Every setting pointed at this world, in the shape of the settings file's sections
    // ({"platform": {"host_name": ...}, "evm": {"rpc_urls": [...]}, ...}). Holds the API key.
    const nlohmann::json& WorldSettings() const { return _settings; }

    devworld::PlatformServer& Platform() { return *_platform; }
    devworld::RemoteConfigServer& RemoteValues() { return *_remoteValues; }
    devworld::ChainServer& Chain() { return *_chain; }
    devworld::NftHost& NftHost() { return *_nftHost; }
    devworld::BridgeServer& Bridge() { return *_bridge; }
    devworld::WalletApp& Wallet() { return *_wallet; }

private:
    void PointProcessSettingsAtWorld() const;

    std::unique_ptr<devworld::PlatformServer> _platform;
    std::unique_ptr<devworld::RemoteConfigServer> _remoteValues;
    std::unique_ptr<devworld::NftHost> _nftHost;
    std::unique_ptr<devworld::ChainServer> _chain;
    std::unique_ptr<devworld::BridgeServer> _bridge;
    std::unique_ptr<devworld::WalletApp> _wallet;
    nlohmann::json _settings;
};

}  // namespace skyport
