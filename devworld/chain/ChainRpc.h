#pragma once

#include "devworld/chain/AssociationContract.h"
#include "services/evm/EthereumAddress.h"

#include <cstdint>
#include <string>

namespace devworld {

// The chain's JSON-RPC methods over one deployed contract: eth_chainId, and eth_call, which runs
// the contract for its own address and, like a node, answers "0x" for an address without code.
// Reverts come back the way geth-family nodes send them: code 3, "execution reverted: <reason>"
// and the revert data. Batches are refused, as several public endpoints do.
class ChainRpc {
public:
    ChainRpc(const AssociationContract& contract, std::string_view contractAddress, std::uint64_t chainId);

    // A JSON-RPC request body in, the reply body out; every outcome is an HTTP 200 reply.
    std::string Handle(const std::string& body) const;

private:
    const AssociationContract& _contract;
    services::EthereumAddress::Bytes _contractAddress;
    std::uint64_t _chainId;
};

}  // namespace devworld
