#pragma once

#include "services/walletconnect/PeerMeta.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// A decrypted JSON-RPC 2.0 message: a request (method and its first parameter), a success
// response (result) or an error response.
struct RpcMessage {
    enum class Kind { Request, Result, Error };

    std::int64_t id = 0;
    Kind kind = Kind::Request;
    std::string method;
    nlohmann::json body;  // params[0] of a request, the result, or the error object
};

// wc_sessionRequest, from the dApp on the handshake topic.
struct SessionRequest {
    std::int64_t id = 0;
    std::string peerId;  // the dApp's client id, where the wallet answers
    PeerMeta peerMeta;
    std::optional<int> chainId;
};

// The wallet's answer to the session request when it is a success response.
struct SessionApproval {
    bool approved = false;
    int chainId = 0;
    int networkId = 0;
    std::vector<std::string> accounts;
    std::string peerId;  // the wallet's own id, where the dApp publishes from now on
    std::optional<PeerMeta> peerMeta;
};

// wc_sessionUpdate from either side: approved false ends the session, whatever else it holds.
struct SessionUpdate {
    bool approved = false;
    std::optional<int> chainId;
    std::optional<int> networkId;
    std::optional<std::vector<std::string>> accounts;
};

// The JSON-RPC messages of a WalletConnect v1 session, written and read.
class SessionMessages {
public:
    static constexpr std::string_view SessionRequestMethod = "wc_sessionRequest";
    static constexpr std::string_view SessionUpdateMethod = "wc_sessionUpdate";

    static std::string Request(const SessionRequest& request);
    static std::string Approval(std::int64_t id, const SessionApproval& approval);
    static std::string Rejection(std::int64_t id);
    static std::string Update(std::int64_t id, const SessionUpdate& update);
    // The end of the session as the dApp sends it: approved false, everything else null.
    static std::string EndOfSession(std::int64_t id);

    // None for text that is not a JSON-RPC object with an integer id and one of method, result
    // or error.
    static std::optional<RpcMessage> ParseRpc(std::string_view text);
    // None unless the message is a wc_sessionRequest with a string peerId.
    static std::optional<SessionRequest> ParseRequest(const RpcMessage& message);
    // None for a result that is no usable answer: not an object, approved missing, or an approval
    // without a peerId, a chain id or accounts. A rejection (approved false) needs nothing else.
    static std::optional<SessionApproval> ParseApproval(const nlohmann::json& result);
    // None unless params[0] is an object with a boolean approved.
    static std::optional<SessionUpdate> ParseUpdate(const nlohmann::json& parameters);
};

}  // namespace services
