#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devworld {

// How the platform server misbehaves on one call.
enum class FaultKind {
    NoFault,               // answer normally; lets a planned sequence of faults leave calls alone
    Http500WithB3,         // status 500 carrying a B3 trace header; the call is not processed
    Delay,                 // wait `delay`, then answer normally
    DropConnection,        // close the connection after the response headers, before the body
    GarbageBytes,          // status 200 whose body is an HTML page, not a Thrift message
    ServiceError,          // a declared ServiceError with `errorCode` and `message`
    ApplicationException,  // an Exception reply with `message`
    EmptyResult,           // a Reply whose result record holds neither success nor error
    OldHeaderForm,         // answer normally, writing the reply header in the old non-strict form
    GzipBody,              // answer normally with a gzip-compressed body
};

struct Fault {
    FaultKind kind = FaultKind::NoFault;
    std::chrono::milliseconds delay{0};  // Delay
    std::int32_t errorCode = 1;          // ServiceError: an ErrorCode value (UnknownError by default)
    std::string message = "Injected fault";  // ServiceError msg, ApplicationException text
    std::string b3 = "80f198ee56343ba864fe8b2a57d3eff7-e457b5a2e4d86bd1-1";  // Http500WithB3

    // The kind's name as written here ("Http500WithB3", ...), for logs and the admin endpoint.
    static const char* KindName(FaultKind kind);
    static std::optional<FaultKind> KindNamed(std::string_view name);

    static Fault Of(FaultKind kind) {
        Fault fault;
        fault.kind = kind;
        return fault;
    }
    static Fault DelayFor(std::chrono::milliseconds delay) {
        Fault fault = Of(FaultKind::Delay);
        fault.delay = delay;
        return fault;
    }
    static Fault ServiceErrorWith(std::int32_t errorCode) {
        Fault fault = Of(FaultKind::ServiceError);
        fault.errorCode = errorCode;
        return fault;
    }
};

// How large a share of the calls a standing fault takes: every `every`th call when `every` is set,
// otherwise each call with `probability`, drawn from a generator seeded with `seed`, so one seed
// fails the same calls on every run.
struct FaultRate {
    int every = 0;
    double probability = 0.0;
    std::uint32_t seed = 1;
};

}  // namespace devworld
