/*
 * Turns a JSON-RPC request body into a reply body for one contract at one address. Handle checks
 * the request in stages, from JSON syntax through the envelope and method to the call object, and
 * the first stage that fails decides the error code. A valid eth_call reaches the contract as raw
 * bytes, and its outcome is written back as hex. The object keeps a reference to the contract,
 * which must outlive it, and has no changing state of its own.
 */
#include "devworld/chain/ChainRpc.h"

#include "services/evm/AbiError.h"
#include "services/evm/Hex.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <vector>

namespace devworld {
namespace {

using Json = nlohmann::json;
using services::EthereumAddress;
using services::Hex;

constexpr std::int64_t kParseError = -32700;
constexpr std::int64_t kInvalidRequest = -32600;
constexpr std::int64_t kMethodNotFound = -32601;
constexpr std::int64_t kInvalidParams = -32602;
constexpr std::int64_t kExecutionReverted = 3;

std::string ErrorReply(const Json& id, std::int64_t code, const std::string& message, const Json& data = nullptr) {
    Json error = {{"code", code}, {"message", message}};
    // A null data argument leaves the member out of the error object altogether instead of sending
    // "data": null.
    if (!data.is_null()) error["data"] = data;
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", error}}.dump();
}

std::string ResultReply(const Json& id, const Json& result) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump();
}

// Writes hex without leading zeros, the form JSON-RPC uses for quantities: 137 becomes "0x89" and
// 0 becomes "0x0".
std::string HexQuantity(std::uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// The call object's hex field (data, or its newer alias input); none when absent or malformed.
std::optional<std::vector<std::uint8_t>> CallBytes(const Json& call, std::string& problem) {
    // When both fields are present, data wins and input is not looked at, even if data turns out
    // to be malformed.
    const char* field = call.contains("data") ? "data" : "input";
    const auto found = call.find(field);
    // A call without either field is valid here and has empty call data. The contract then reverts
    // it, because it is shorter than a selector.
    if (found == call.end()) return std::vector<std::uint8_t>{};
    if (!found->is_string()) {
        problem = "invalid argument 0: json: cannot unmarshal non-string into " + std::string(field);
        return std::nullopt;
    }
    const std::string& text = found->get_ref<const std::string&>();
    if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        problem = "invalid argument 0: json: cannot unmarshal hex string without 0x prefix";
        return std::nullopt;
    }
    auto bytes = Hex::Decode(std::string_view(text).substr(2));
    if (!bytes) problem = "invalid argument 0: hex string of odd length or with invalid characters";
    return bytes;
}

}  // namespace

ChainRpc::ChainRpc(const AssociationContract& contract, std::string_view contractAddress, std::uint64_t chainId)
    : _contract(contract), _contractAddress(EthereumAddress::Parse(contractAddress)), _chainId(chainId) {}

std::string ChainRpc::Handle(const std::string& body) const {
    // With exceptions turned off, malformed text yields a discarded value, which is tested next,
    // instead of a throw.
    const Json request = Json::parse(body, nullptr, false);
    if (request.is_discarded()) {
        return ErrorReply(nullptr, kParseError, "parse error");
    }
    if (request.is_array()) {
        return ErrorReply(nullptr, kInvalidRequest, "batch requests are not supported");
    }
    // value() throws on anything but an object, hence the test first. A request without an id is
    // answered with a null id.
    const Json id = request.is_object() ? request.value("id", Json()) : Json();
    if (!request.is_object() || request.value("jsonrpc", Json()) != "2.0" || !request.contains("method") ||
        !request["method"].is_string()) {
        return ErrorReply(id, kInvalidRequest, "invalid request");
    }
    const std::string method = request["method"].get<std::string>();
    if (method == "eth_chainId") {
        return ResultReply(id, HexQuantity(_chainId));
    }
    if (method != "eth_call") {
        return ErrorReply(id, kMethodNotFound, "the method " + method + " does not exist/is not available");
    }
    const Json params = request.value("params", Json());
    // The second parameter, the block, may be absent, a string or an object. It is checked for
    // type only, as the contract holds just one state.
    if (!params.is_array() || params.empty() || !params[0].is_object() ||
        (params.size() > 1 && !params[1].is_string() && !params[1].is_object())) {
        return ErrorReply(id, kInvalidParams, "invalid argument 0: the call object is missing or malformed");
    }
    const Json& call = params[0];
    std::string problem;
    const auto callData = CallBytes(call, problem);
    if (!callData) {
        return ErrorReply(id, kInvalidParams, problem);
    }
    EthereumAddress::Bytes to{};
    try {
        const auto toField = call.find("to");
        // Throwing the type that the handler below catches gives a missing or non-string field the
        // same reply as a malformed address.
        if (toField == call.end() || !toField->is_string()) throw services::AbiError("no to");
        to = EthereumAddress::Parse(toField->get_ref<const std::string&>());
    } catch (const services::AbiError&) {
        return ErrorReply(id, kInvalidParams, "invalid argument 0: the call object's to is not an address");
    }
    // The comparison is on the parsed bytes, not on the text of the address.
    if (to != _contractAddress) {
        return ResultReply(id, "0x");
    }
    const ContractOutcome outcome = _contract.Execute(*callData);
    if (!outcome.reverted) {
        return ResultReply(id, "0x" + Hex::Encode(outcome.data));
    }
    // An unknown token gives "execution reverted: ERC721: invalid token ID".
    const std::string message = outcome.reason.empty() ? "execution reverted" : "execution reverted: " + outcome.reason;
    // Empty revert data is passed as null, so ErrorReply drops the member; otherwise it is sent as
    // 0x-prefixed hex.
    return ErrorReply(id, kExecutionReverted, message, outcome.data.empty() ? Json() : Json("0x" + Hex::Encode(outcome.data)));
}

}  // namespace devworld
