#pragma once

#include "services/evm/HttpOutcome.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace services {

// The return data of a successful eth_call or, for any failure, a text naming it that carries one
// of the error words callers look for ("RPC Error", "Timeout", "Invalid"). Node messages such as
// "execution reverted" or "rate limit exceeded" carry none, so they are never handed on bare.
struct JsonRpcResult {
    std::vector<std::uint8_t> returnData;
    std::string failure;  // empty on success

    bool Succeeded() const { return failure.empty(); }
};

// Reads an eth_call reply on all three levels where it can fail:
//   transport    "Timeout: no reply from the endpoint within N s", "RPC Error transport: <why>"
//   HTTP         "RPC Error <status>/<code>: <message>" when the body is a JSON-RPC error,
//                else "RPC Error HTTP <status>"
//   JSON-RPC     "RPC Error <code>: <message>" for an error member; "Invalid reply: <what>" for a
//                body that is not JSON-RPC, a wrong id, no result, a result that is not hex, or
//                the result "0x" (no contract code at the address, or a revert without data)
class JsonRpcReply {
public:
    JsonRpcReply() = delete;

    static JsonRpcResult Read(const HttpOutcome& outcome, std::int64_t expectedId, std::chrono::milliseconds timeout);
};

}  // namespace services
