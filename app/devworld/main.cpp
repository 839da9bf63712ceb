// skyport-devworld: the whole devworld on loopback as a program of its own, for a game built
// elsewhere to be pointed at, and the settings file that points it there.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/EmbeddedWorld.h"
#include "app/WalletLinkServer.h"
#include "app/WorldSettingsFile.h"
#include "devworld/SecretFile.h"
#include "devworld/SecretText.h"
#include "devworld/chain/ChainServer.h"
#include "devworld/nfthost/NftHost.h"
#include "devworld/platform/PlatformServer.h"
#include "devworld/remoteconfig/RemoteConfigServer.h"
#include "devworld/walletconnect/BridgeServer.h"
#include "engine/platform/Settings.h"

namespace {

constexpr const char* kApiKeyFile = "platform-api-key";
constexpr const char* kSettingsFile = "skyport-settings.json";
constexpr std::size_t kApiKeyBytes = 24;

// The key logins must carry: the one given, else the one this data directory already holds,
// else a new one kept there. It is never printed.
std::string ApiKey(const std::string& given, const std::filesystem::path& dataDirectory) {
    // A given key holds for this run only: it is not stored in the key file, so a later run
    // without one goes back to the key kept there.
    if (!given.empty()) {
        return given;
    }
    const auto file = dataDirectory / kApiKeyFile;
    // An empty file counts as no key, so logins are not left with an empty one.
    if (auto stored = devworld::SecretFile::Read(file); stored && !stored->empty()) {
        return *stored;
    }
    std::string key = devworld::SecretText::RandomHex(kApiKeyBytes);
    // A failed write throws, so the program ends instead of running with a key the next start
    // would not know.
    devworld::SecretFile::Write(file, key);
    return key;
}

}  // namespace

// Starts the world, then the wallet link server, then writes the settings file and waits for a
// stop signal. Returns 0 after that signal, 1 when something throws and 2 for a malformed --set.
int main(int argc, char** argv) {
    CLI::App app{"Skyport devworld: the platform, remote values, chain, NFT host, WalletConnect bridge and wallet on 127.0.0.1"};
    int port = 0;
    std::string dataDirectory = "devworld-data";
    std::string settingsFile;
    std::string apiKey;
    long long sessionLifetimeSeconds = 3600;
    long long serverTimeOffsetSeconds = 0;
    std::vector<std::string> settingOverrides;
    app.add_option("--port", port, "Port of the platform server on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", dataDirectory, "Folder for the databases, the CA certificate and the keys");
    app.add_option("--settings-out", settingsFile,
                   "Where to write the settings file for skyport --world external (default: skyport-settings.json in the data dir)");
    // CLI11 reads the environment variable only when the option is absent, so the command line
    // wins over it, and both win over the stored key.
    app.add_option("--api-key", apiKey, "Platform API key logins must carry (default: generated, kept in the data dir)")
        ->envname("SKYPORT_PLATFORM_API_KEY");
    app.add_option("--session-lifetime", sessionLifetimeSeconds, "Seconds a session stays valid")
        ->check(CLI::PositiveNumber);
    // Unlike the lifetime above, this may be negative: -3600 puts the clock in logins an hour
    // back.
    app.add_option("--server-time-offset", serverTimeOffsetSeconds, "Seconds added to the server clock in logins");
    app.add_option("--set", settingOverrides,
                   "Override a setting: key=value (repeatable), e.g. walletconnect.devworld_wallet.reject=true");
    // On a bad option or --help this macro returns from main with CLI11's own exit code, before
    // anything is started or written.
    CLI11_PARSE(app, argc, argv);
    // Applied before the world is built, so that it starts with the overrides in place.
    for (const std::string& assignment : settingOverrides) {
        if (!engine::Settings::ApplyAssignment(assignment)) {
            return 2;
        }
    }

    // Signals are taken by sigwait below; blocked before any thread starts, so all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Without the block, the default action would end the process at once and skip the
    // destructors. A signal that comes during startup stays pending, and sigwait takes it as soon
    // as it is reached.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Made absolute so that the paths printed below also work from another folder.
        const std::filesystem::path data = std::filesystem::absolute(dataDirectory);
        std::filesystem::create_directories(data);
        // A relative --settings-out counts from the working directory, not from the data
        // directory: with --data-dir world, out.json lands beside world and not in it.
        const std::filesystem::path settingsPath =
            settingsFile.empty() ? data / kSettingsFile : std::filesystem::absolute(settingsFile);

        skyport::WorldOptions options;
        options.dataDirectory = data;
        options.inProcess = false;
        // May write the key file, so the data directory has to exist by now.
        options.apiKey = ApiKey(apiKey, data);
        // The range check on --port keeps this cast exact; without it, 70000 would turn into 4464.
        options.platformPort = static_cast<std::uint16_t>(port);
        options.sessionLifetime = std::chrono::seconds(sessionLifetimeSeconds);
        options.serverTimeOffset = std::chrono::seconds(serverTimeOffsetSeconds);
        skyport::EmbeddedWorld world(options);
        // Declared after the world and so destroyed before it: the server uses the world's wallet
        // and must stop taking links while that wallet still exists.
        skyport::WalletLinkServer walletLinks(world.Wallet());
        walletLinks.Start();
        // Rewritten on each run, because the link token is new each time and the port may be too.
        // A game has to read the file of the run it plays against.
        skyport::WorldSettingsFile::Write(settingsPath, world.WorldSettings(), walletLinks);

        devworld::PlatformServer& platform = world.Platform();
        // Keys and tokens are named by the file that holds them, not shown, which keeps them out
        // of a captured log. The flush at the end matters when the output goes to a pipe: the
        // program waits next, and buffered text would not appear until it ended.
        std::cout << "Platform RPC:         " << platform.RpcUrl() << "\n"
                  << "CA certificate:       " << platform.CaFile().string() << "\n"
                  << "API key:              in " << settingsPath.string() << "\n"
                  << "Platform admin:       https://" << platform.HostName()
                  << "/admin/{users,sessions,events,faults,expire-sessions}\n"
                  << "Platform admin token: in " << platform.AdminTokenFile().string() << " (Authorization: Bearer)\n"
                  << "Remote values:        " << world.RemoteValues().Url() << "\n"
                  << "Remote values admin:  POST /admin/values on the same host, token in "
                  << world.RemoteValues().AdminTokenFile().string() << "\n"
                  << "Chain RPC:            " << world.Chain().EndpointUrlList() << "\n"
                  << "NFT host:             http://127.0.0.1:" << world.NftHost().Port() << "/nft/<id>.json\n"
                  << "WalletConnect bridge: " << world.Bridge().Url() << "\n"
                  << "Wallet links:         POST " << walletLinks.Url() << skyport::WalletLinkServer::Path
                  << ", token in the settings file\n"
                  << "Settings file:        " << settingsPath.string() << " (readable only by you)\n"
                  << "Play against it:      skyport --world external --settings " << settingsPath.string() << "\n"
                  << std::flush;

        int received = 0;
        // Taking the signal here rather than in a handler lets the block end normally, so the
        // destructors run on the main thread.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        // Reached for a folder that cannot be created, a link server that cannot listen or a
        // settings file that cannot be written. What had been built by then is already destroyed.
        std::cerr << "skyport-devworld: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
