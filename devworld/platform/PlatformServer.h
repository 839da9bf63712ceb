#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devworld/platform/Fault.h"
#include "devworld/platform/SeededNft.h"
#include "engine/platform/Background.h"
#include "platform/rpc/drelt_types.h"

namespace devworld {

struct PlatformServerOptions {
    std::string apiKey;                               // required; login checks it
    std::filesystem::path dataDirectory;              // SQLite file, the CA certificate and the admin token go here
    bool plainHttp = false;                           // HTTPS unless explicitly asked
    std::chrono::milliseconds sessionLifetime{std::chrono::hours(1)};
    std::chrono::milliseconds serverTimeOffset{0};    // added to the server's clock in login replies
    std::uint16_t port = 0;                           // 0 picks a free port on 127.0.0.1
    engine::Clock* clock = &engine::Clock::System();  // session lifetimes and rewarding windows run on it
};

// The Drelt platform on loopback: the platform's Thrift service on POST /rpc (HTTPS with a
// certificate made at start), users and events kept in SQLite under the data directory, faults
// injected per method or at a standing rate, and a JSON admin endpoint under /admin guarded by a
// token made at start.
class PlatformServer {
public:
    explicit PlatformServer(PlatformServerOptions options);
    ~PlatformServer();  // stops
    PlatformServer(const PlatformServer&) = delete;
    PlatformServer& operator=(const PlatformServer&) = delete;

    void Start();  // returns once listening; throws on failure
    void Stop();

    std::uint16_t Port() const;
    std::string HostName() const;            // "127.0.0.1:<port>", what the client's host-name setting holds
    std::string RpcUrl() const;              // scheme, host name and "/rpc"
    std::filesystem::path CaFile() const;    // PEM the client trusts (empty with plainHttp)
    std::string AdminToken() const;          // bearer token of the admin endpoint
    std::filesystem::path AdminTokenFile() const;  // the same token, readable only by this user

    // The next `count` calls of `method` ("login", "trackEvents", ... or "*" for any) meet `fault`.
    // Faults are used in the order they were injected.
    void InjectFault(const std::string& method, const Fault& fault, int count);
    // From now on a share of the calls of `method` (or "*") meet `fault`, when no injected fault
    // takes the call first. Throws std::invalid_argument for a rate that is not one share.
    void SetFaultRate(const std::string& method, const Fault& fault, const FaultRate& rate);
    void ClearFaultRates();
    void SeedNft(const SeededNft& nft);
    std::vector<Drelt::Platform::TKClient::AnalyticsEvent> StoredEvents() const;
    void ExpireAllSessions();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace devworld
