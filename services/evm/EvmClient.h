#pragma once

#include "engine/core/Task.h"
#include "services/evm/ContractAbi.h"
#include "services/evm/EthCall.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class WebRequest;
}

namespace services {

// Read-only calls of one contract as JSON-RPC eth_call requests, one POST per call to the endpoint
// given with it. The pieces let a routine drive a call itself:
//
//   EthCall call = client.Prepare("tokenURI", {"12"});
//   engine::WebRequest request = client.Send(call, rpcUrl);
//   co_await engine::WaitForCompletion(request);
//   std::string text = client.ReplyText(call, request);
//
// and Call does exactly that. A reply's text is the decoded value in the AbiDecoder's text forms,
// or a failure text with an error word (see JsonRpcReply); a value is never made up for a failure.
class EvmClient {
public:
    // Throws AbiError for a contract address that is not 0x and 40 hex digits.
    EvmClient(ContractAbi abi, std::string_view contractAddress, std::chrono::milliseconds timeout);
    // From EvmSettings; throws AbiError when the ABI file or the contract address is unusable.
    static EvmClient FromSettings();

    // Throws AbiError for a function the ABI lacks (or overloads) and for arguments that do not
    // encode.
    EthCall Prepare(std::string_view method, std::span<const std::string> arguments) const;
    engine::WebRequest Send(const EthCall& call, std::string rpcUrl) const;
    // Throws std::logic_error when the request is not done yet.
    std::string ReplyText(const EthCall& call, const engine::WebRequest& request) const;

    // The whole call, for a routine to await; arguments that do not encode give the text
    // "Invalid argument: <why>". The client must outlive the task.
    engine::Task<std::string> Call(std::string method, std::vector<std::string> arguments, std::string rpcUrl) const;

    const ContractAbi& Abi() const { return _abi; }
    std::chrono::milliseconds Timeout() const { return _timeout; }

private:
    ContractAbi _abi;
    std::string _contractAddress;  // lower case, as requests carry it
    std::chrono::milliseconds _timeout;
};

}  // namespace services
