/*
 * Builds and reads the JSON-RPC texts with which two peers open, change and end a session.
 * Incoming text goes through ParseRpc, which sorts it into a request, result or error and takes
 * out its body; ParseRequest then works on that message, and ParseApproval and ParseUpdate on a
 * bare JSON value. The parsers answer none for content they cannot use. No state is kept, so
 * matching a reply to its request by id is left to the caller.
 */
#include "services/walletconnect/SessionMessages.h"

#include <charconv>
#include <limits>

namespace services {
namespace {

using Json = nlohmann::json;

Json Envelope(std::int64_t id) { return {{"id", id}, {"jsonrpc", "2.0"}}; }

// The parameters travel as the single element of an array. Json::array makes that explicit, and
// ParseRpc undoes it by taking the first element.
std::string RequestText(std::int64_t id, std::string_view method, Json parameters) {
    Json message = Envelope(id);
    message["method"] = method;
    message["params"] = Json::array({std::move(parameters)});
    return message.dump();
}

// Writes an absent value as an explicit null, which IntMember and AccountsMember read back as
// none.
template <typename T>
Json OrNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// An integer member written as a JSON integer or a decimal string; none when it is missing,
// null or outside int.
std::optional<int> IntMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) return std::nullopt;
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        // Checked before the narrowing cast: 2147483648 gives none rather than a wrapped number.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "12" gives 12, but "12a" stops at the 'a' and "0x1"
        // after the 0, so both give none. Overflow sets the error code.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
    }
    return std::nullopt;
}

// One entry that is not a string makes the whole list none. An empty array is still a list, and
// callers can tell it from none.
std::optional<std::vector<std::string>> AccountsMember(const Json& object) {
    const auto found = object.find("accounts");
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> accounts;
    for (const auto& account : *found) {
        if (!account.is_string()) return std::nullopt;
        accounts.push_back(account.get<std::string>());
    }
    return accounts;
}

// Only a JSON boolean counts; 1 or "true" gives none, and the parsers that depend on it then
// refuse the message.
std::optional<bool> ApprovedMember(const Json& object) {
    const auto found = object.find("approved");
    if (found == object.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

}  // namespace

std::string SessionMessages::Request(const SessionRequest& request) {
    return RequestText(request.id, SessionRequestMethod,
                       {{"peerId", request.peerId}, {"peerMeta", request.peerMeta.ToJson()}, {"chainId", OrNull(request.chainId)}});
}

std::string SessionMessages::Approval(std::int64_t id, const SessionApproval& approval) {
    Json message = Envelope(id);
    message["result"] = {{"approved", approval.approved},
                         {"chainId", approval.chainId},
                         {"networkId", approval.networkId},
                         {"accounts", approval.accounts},
                         {"rpcUrl", ""},
                         {"peerId", approval.peerId},
                         {"peerMeta", approval.peerMeta ? approval.peerMeta->ToJson() : Json(nullptr)}};
    return message.dump();
}

// A refusal goes out as a JSON-RPC error, so ParseRpc reports it as Kind::Error and not as a
// result with approved set to false.
std::string SessionMessages::Rejection(std::int64_t id) {
    Json message = Envelope(id);
    message["error"] = {{"code", -32000}, {"message", "Session Rejected"}};
    return message.dump();
}

std::string SessionMessages::Update(std::int64_t id, const SessionUpdate& update) {
    return RequestText(id, SessionUpdateMethod,
                       {{"approved", update.approved},
                        {"chainId", OrNull(update.chainId)},
                        {"networkId", OrNull(update.networkId)},
                        {"accounts", OrNull(update.accounts)}});
}

// The end of a session is an ordinary update filled from SessionUpdate's member defaults, so
// changing those defaults changes this message.
std::string SessionMessages::EndOfSession(std::int64_t id) { return Update(id, SessionUpdate{}); }

std::optional<RpcMessage> SessionMessages::ParseRpc(std::string_view text) {
    const Json message = Json::parse(text, nullptr, false);
    if (!message.is_object()) return std::nullopt;
    const auto id = message.find("id");
    // The id must be a JSON integer; a message with a string id or none at all is dropped.
    if (id == message.end() || !id->is_number_integer()) return std::nullopt;
    RpcMessage rpc;
    rpc.id = id->get<std::int64_t>();
    // A string "method" decides first, even if a result is present too. If it is not a string, the
    // message can still count as a result or error.
    if (const auto method = message.find("method"); method != message.end() && method->is_string()) {
        rpc.kind = RpcMessage::Kind::Request;
        rpc.method = method->get<std::string>();
        // Only the first parameter is kept. When params is missing, empty or not an array, the
        // request is still returned, with its body untouched.
        if (const auto params = message.find("params"); params != message.end() && params->is_array() && !params->empty()) {
            rpc.body = params->front();
        }
        return rpc;
    }
    // Presence counts, not value: "result": null is still a result and comes before any error.
    if (const auto result = message.find("result"); result != message.end()) {
        rpc.kind = RpcMessage::Kind::Result;
        rpc.body = *result;
        return rpc;
    }
    if (const auto error = message.find("error"); error != message.end()) {
        rpc.kind = RpcMessage::Kind::Error;
        rpc.body = *error;
        return rpc;
    }
    return std::nullopt;
}

// Only peerId is required. A missing or unusable chainId stays none, and unusable metadata is left
// empty, so a sparse request still gets through.
std::optional<SessionRequest> SessionMessages::ParseRequest(const RpcMessage& message) {
    if (message.kind != RpcMessage::Kind::Request || message.method != SessionRequestMethod || !message.body.is_object()) {
        return std::nullopt;
    }
    const auto peerId = message.body.find("peerId");
    if (peerId == message.body.end() || !peerId->is_string()) return std::nullopt;
    SessionRequest request;
    request.id = message.id;
    request.peerId = peerId->get<std::string>();
    if (const auto meta = message.body.find("peerMeta"); meta != message.body.end()) request.peerMeta = PeerMeta::FromJson(*meta);
    request.chainId = IntMember(message.body, "chainId");
    return request;
}

std::optional<SessionApproval> SessionMessages::ParseApproval(const Json& result) {
    if (!result.is_object()) return std::nullopt;
    const auto approved = ApprovedMember(result);
    if (!approved) return std::nullopt;
    SessionApproval approval;
    approval.approved = *approved;
    // A refusal needs no accounts, chain or peer, so it returns before they are demanded.
    if (!approval.approved) return approval;

    const auto chainId = IntMember(result, "chainId");
    auto accounts = AccountsMember(result);
    const auto peerId = result.find("peerId");
    // An approval is usable only with a chain id, at least one account and a non-empty peer id;
    // lacking one of them, the whole result is refused.
    if (!chainId || !accounts || accounts->empty() || peerId == result.end() || !peerId->is_string() ||
        peerId->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    approval.chainId = *chainId;
    // The network id is optional here, and 0 stands for a missing one.
    approval.networkId = IntMember(result, "networkId").value_or(0);
    approval.accounts = std::move(*accounts);
    approval.peerId = peerId->get<std::string>();
    if (const auto meta = result.find("peerMeta"); meta != result.end() && meta->is_object()) {
        approval.peerMeta = PeerMeta::FromJson(*meta);
    }
    return approval;
}

// Only "approved" is required. The other members stay none when missing or unusable, so an update
// with one bad account entry is still accepted, just without accounts.
std::optional<SessionUpdate> SessionMessages::ParseUpdate(const Json& parameters) {
    if (!parameters.is_object()) return std::nullopt;
    const auto approved = ApprovedMember(parameters);
    if (!approved) return std::nullopt;
    SessionUpdate update;
    update.approved = *approved;
    update.chainId = IntMember(parameters, "chainId");
    update.networkId = IntMember(parameters, "networkId");
    update.accounts = AccountsMember(parameters);
    return update;
}

}  // namespace services
