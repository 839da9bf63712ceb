#pragma once

#include "devworld/chain/AssociationContract.h"
#include "devworld/chain/ChainFault.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace devworld {

struct ChainServerOptions {
    std::uint16_t port = 0;  // 0 picks a free port on 127.0.0.1
    int endpointCount = 6;
    std::uint64_t chainId = 137;
    std::string contractAddress = "0xe78a0f7e598cc8b0bb87894b0f60dd2a88d6a8ab";
    std::filesystem::path abiFile;  // empty: the evm.abi_file setting
};

// An Ethereum JSON-RPC chain on loopback HTTP for the association contract, reachable as several
// endpoints (POST /rpc/0, /rpc/1, ...) that share one state but misbehave separately: faults are
// injected per endpoint and used up in the order given. Each reply closes its connection, so Stop
// never waits on an idle keep-alive connection.
class ChainServer {
public:
    // Throws services::AbiError when the ABI file is unusable.
    explicit ChainServer(ChainServerOptions options = {});
    ~ChainServer();  // stops
    ChainServer(const ChainServer&) = delete;
    ChainServer& operator=(const ChainServer&) = delete;

    void Start();  // returns once listening; throws on failure
    void Stop();

    std::uint16_t Port() const;
    // "http://127.0.0.1:<port>/rpc/<n>" for each endpoint, in order: what evm.rpc_urls holds.
    std::vector<std::string> EndpointUrls() const;
    // The endpoint URLs joined by commas, as the evm.rpc_urls setting takes them.
    std::string EndpointUrlList() const;
    const std::string& ContractAddress() const;
    AssociationContract& Contract();

    // The next `count` requests to `endpoint` meet `fault`; throws std::out_of_range for an
    // endpoint that does not exist.
    void InjectFault(int endpoint, const ChainFault& fault, int count = 1);
    // Requests that reached the endpoint so far, faulty ones included.
    int RequestCount(int endpoint) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace devworld
