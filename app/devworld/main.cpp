// skyport-devworld: the Drelt platform server on loopback, for people and for end-to-end runs.

#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "devworld/SecretFile.h"
#include "devworld/SecretText.h"
#include "devworld/platform/PlatformServer.h"

namespace {

constexpr const char* kApiKeyFile = "platform-api-key";
constexpr std::size_t kApiKeyBytes = 24;

// The key the game's configuration must carry: the one given, else the one this data directory
// already holds, else a new one kept there. A generated key is never printed.
std::string ApiKey(const std::string& given, const std::filesystem::path& dataDirectory, std::string& source) {
    if (!given.empty()) {
        source = "as given";
        return given;
    }
    const auto file = dataDirectory / kApiKeyFile;
    source = "in " + file.string();
    if (auto stored = devworld::SecretFile::Read(file); stored && !stored->empty()) {
        return *stored;
    }
    std::string key = devworld::SecretText::RandomHex(kApiKeyBytes);
    devworld::SecretFile::Write(file, key);
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skyport devworld: the Drelt platform server on 127.0.0.1"};
    int port = 0;
    std::string dataDirectory = "devworld-data";
    std::string apiKey;
    bool plainHttp = false;
    long long sessionLifetimeSeconds = 3600;
    long long serverTimeOffsetSeconds = 0;
    app.add_option("--port", port, "Port on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", dataDirectory, "Folder for the database, the CA certificate and the keys");
    app.add_option("--api-key", apiKey, "Platform API key logins must carry (default: generated, kept in the data dir)")
        ->envname("SKYPORT_PLATFORM_API_KEY");
    app.add_flag("--plain-http", plainHttp, "Serve plain HTTP instead of HTTPS");
    app.add_option("--session-lifetime", sessionLifetimeSeconds, "Seconds a session stays valid")
        ->check(CLI::PositiveNumber);
    app.add_option("--server-time-offset", serverTimeOffsetSeconds, "Seconds added to the server clock in logins");
    CLI11_PARSE(app, argc, argv);

    // Signals are taken by sigwait below; blocked before any thread starts, so all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        std::filesystem::create_directories(dataDirectory);
        devworld::PlatformServerOptions options;
        std::string apiKeySource;
        options.apiKey = ApiKey(apiKey, dataDirectory, apiKeySource);
        options.dataDirectory = dataDirectory;
        options.plainHttp = plainHttp;
        options.sessionLifetime = std::chrono::seconds(sessionLifetimeSeconds);
        options.serverTimeOffset = std::chrono::seconds(serverTimeOffsetSeconds);
        options.port = static_cast<std::uint16_t>(port);

        devworld::PlatformServer server(options);
        server.Start();
        const std::string base = (plainHttp ? "http://" : "https://") + server.HostName();
        std::cout << "Platform RPC:    " << server.RpcUrl() << "\n"
                  << "Host name:       " << server.HostName() << "\n";
        if (!plainHttp) {
            std::cout << "CA certificate:  " << server.CaFile().string() << "\n";
        }
        std::cout << "API key:         " << apiKeySource << "\n"
                  << "Admin:           " << base << "/admin/{users,sessions,events,faults,expire-sessions}\n"
                  << "Admin token:     in " << server.AdminTokenFile().string() << " (Authorization: Bearer)\n"
                  << std::flush;

        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    } catch (const std::exception& error) {
        std::cerr << "skyport-devworld: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
