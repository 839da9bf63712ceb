/*
 * Takes one contract read from text arguments to a text result. Prepare finds the function,
 * encodes the arguments and builds the request body; Send posts it; ReplyText checks the finished
 * request against the call's id and decodes the returned bytes. Call chains the three around a
 * wait. These methods leave the client unchanged, and the request-id counter is the state that
 * calls share.
 */
#include "services/evm/EvmClient.h"

#include "engine/core/Awaiters.h"
#include "engine/platform/WebRequest.h"
#include "services/evm/AbiDecoder.h"
#include "services/evm/AbiEncoder.h"
#include "services/evm/AbiError.h"
#include "services/evm/EthereumAddress.h"
#include "services/evm/EvmSettings.h"
#include "services/evm/Hex.h"
#include "services/evm/JsonRpcReply.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <optional>
#include <stdexcept>

namespace services {
namespace {

// The engine's web request reports a time-out only in its error sentence.
constexpr std::string_view kTimedOutPhrase = "timed out";

// One counter serves all clients, and being atomic it gives concurrent callers different ids.
std::int64_t NextRequestId() {
    static std::atomic<std::int64_t> next{1};
    return next.fetch_add(1);
}

HttpOutcome OutcomeOf(const engine::WebRequest& request) {
    HttpOutcome outcome;
    outcome.status = request.ResponseCode();
    outcome.body = request.Text();
    // Transport details are filled in only when no HTTP status arrived. An error with a status,
    // such as 500, is passed on through status and body alone.
    if (outcome.status == 0 && request.IsError()) {
        outcome.timedOut = request.Error().find(kTimedOutPhrase) != std::string::npos;
        outcome.transportError = request.Error();
    }
    return outcome;
}

}  // namespace

// The address goes through bytes and back, so a malformed one throws at construction and requests
// carry a single spelling whatever the case of the setting.
EvmClient::EvmClient(ContractAbi abi, std::string_view contractAddress, std::chrono::milliseconds timeout)
    : _abi(std::move(abi)),
      _contractAddress(EthereumAddress::LowerCase(EthereumAddress::Parse(contractAddress))),
      _timeout(timeout) {}

EvmClient EvmClient::FromSettings() {
    return EvmClient(ContractAbi::Load(EvmSettings::AbiFile()), EvmSettings::ContractAddress(), EvmSettings::Timeout());
}

EthCall EvmClient::Prepare(std::string_view method, std::span<const std::string> arguments) const {
    const AbiFunction& function = _abi.Function(method);
    const std::vector<std::uint8_t> data = AbiEncoder::EncodeCall(function, arguments);
    // Taken after the encoding, so a call refused for its arguments uses up no id.
    const std::int64_t id = NextRequestId();
    // One call per request: several public endpoints refuse batches. The block tag is always
    // sent, and from, gas and value are left out, since some endpoints refuse either way.
    nlohmann::ordered_json body = {
        {"jsonrpc", "2.0"},
        {"id", id},
        {"method", "eth_call"},
        {"params", nlohmann::ordered_json::array({{{"to", _contractAddress}, {"data", "0x" + Hex::Encode(data)}},
                                                  "latest"})},
    };
    // EthCall holds its own copy of the function, so the reply can be decoded without another
    // lookup in the ABI.
    return EthCall{function, id, body.dump()};
}

engine::WebRequest EvmClient::Send(const EthCall& call, std::string rpcUrl) const {
    engine::WebRequestOptions options;
    options.timeout = _timeout;
    return engine::WebRequest::PostJson(std::move(rpcUrl), call.body, options);
}

std::string EvmClient::ReplyText(const EthCall& call, const engine::WebRequest& request) const {
    if (!request.IsDone()) {
        throw std::logic_error("ReplyText needs a finished request");
    }
    const JsonRpcResult result = JsonRpcReply::Read(OutcomeOf(request), call.id, _timeout);
    if (!result.Succeeded()) {
        return result.failure;
    }
    // A reply can succeed as JSON-RPC and still carry bytes that do not match the declared
    // outputs; that too becomes text instead of an exception.
    try {
        return AbiDecoder::DecodeResult(call.function, result.returnData);
    } catch (const AbiError& error) {
        return std::string("Invalid reply: ") + error.what();
    }
}

// The parameters are taken by value so that they live in the coroutine's frame, where a view or
// reference could dangle once the caller moves on.
engine::Task<std::string> EvmClient::Call(std::string method, std::vector<std::string> arguments,
                                          std::string rpcUrl) const {
    // AbiFunction has no default constructor, so neither has EthCall; the optional stands empty
    // until Prepare succeeds.
    std::optional<EthCall> call;
    std::string refusal;
    // Only AbiError becomes a refusal text; other exceptions leave through the task.
    try {
        call = Prepare(method, arguments);
    } catch (const AbiError& error) {
        refusal = std::string("Invalid argument: ") + error.what();
    }
    if (!call) {
        co_return refusal;
    }
    const engine::WebRequest request = Send(*call, std::move(rpcUrl));
    // call and request are locals of the coroutine, so both stay alive across this suspension for
    // ReplyText.
    co_await engine::WaitForCompletion(request);
    co_return ReplyText(*call, request);
}

}  // namespace services
