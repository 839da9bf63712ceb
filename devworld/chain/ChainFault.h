#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace devworld {

// How one chain endpoint misbehaves on one request, in the ways public endpoints do.
enum class ChainFaultKind {
    ErrorReply,      // HTTP 200 with a JSON-RPC error member holding `code` and `message`
    PlainTextError,  // HTTP `status` with `message` as a plain-text body, as a proxy in front of a node answers
    Delay,           // wait `delay`, then answer normally; longer than the client's limit, it is a time-out
    RateLimited,     // HTTP 429 with the JSON-RPC error -32005 "rate limit exceeded"
    EmptyResult,     // HTTP 200 with the result "0x", as for an address without code
};

struct ChainFault {
    ChainFaultKind kind = ChainFaultKind::ErrorReply;
    std::int64_t code = -32000;
    std::string message = "execution reverted";
    int status = 503;
    std::chrono::milliseconds delay{0};

    static ChainFault ErrorReply(std::int64_t code, std::string message) {
        ChainFault fault;
        fault.code = code;
        fault.message = std::move(message);
        return fault;
    }
    static ChainFault PlainTextError(int status = 503, std::string text = "RPC Error: upstream node unavailable") {
        ChainFault fault;
        fault.kind = ChainFaultKind::PlainTextError;
        fault.status = status;
        fault.message = std::move(text);
        return fault;
    }
    static ChainFault DelayFor(std::chrono::milliseconds delay) {
        ChainFault fault;
        fault.kind = ChainFaultKind::Delay;
        fault.delay = delay;
        return fault;
    }
    static ChainFault RateLimited() {
        ChainFault fault;
        fault.kind = ChainFaultKind::RateLimited;
        fault.status = 429;
        fault.code = -32005;
        fault.message = "rate limit exceeded";
        return fault;
    }
    static ChainFault EmptyResult() {
        ChainFault fault;
        fault.kind = ChainFaultKind::EmptyResult;
        return fault;
    }
};

}  // namespace devworld
