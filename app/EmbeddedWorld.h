#pragma once

#include <filesystem>
#include <memory>

namespace devworld {
class ChainServer;
class NftHost;
class PlatformServer;
class RemoteConfigServer;
}  // namespace devworld

namespace skyport {

// The devworld running inside the game's process: the platform server, the remote values, the
// chain and the NFT host on loopback, with a fresh API key, the demo wallet's NFTs seeded, and every
// setting the SDK reads pointed at them.
class EmbeddedWorld {
public:
    // Starts the servers, keeping their state under `dataDirectory`; throws when one cannot start.
    explicit EmbeddedWorld(const std::filesystem::path& dataDirectory);
    ~EmbeddedWorld();
    EmbeddedWorld(const EmbeddedWorld&) = delete;
    EmbeddedWorld& operator=(const EmbeddedWorld&) = delete;

private:
    std::unique_ptr<devworld::PlatformServer> _platform;
    std::unique_ptr<devworld::RemoteConfigServer> _remoteValues;
    std::unique_ptr<devworld::NftHost> _nftHost;
    std::unique_ptr<devworld::ChainServer> _chain;
};

}  // namespace skyport
