#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "engine/platform/Background.h"
#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::TKClient {
class ServiceClient;
}

namespace Drelt::Platform::RequestHandlers {

struct RequestEvents;

enum class RequestStatus : std::int32_t {
    ReadyToSend = 0,
    WaitingForAnswer = 1,
    SuccessCompleted = 2,
    FailedTimeOut = 3,
    FailedInvalidData = 4,
    FailedUnknown = 5,
    FailedSessionExpired = 6,
};

// What a request handler reaches of the platform client that runs it: the service calls, the
// login state, the clocks, the events it reports its result on and the completion reports that
// change the client's state. A handler keeps a reference to its context,
// which outlives every attempt the handler makes.
class RequestContext {
public:
    // One RPC call on the context's service client. Holding it keeps every other call of the
    // context waiting, since the client, its protocol and its transport serve one call at a time.
    // Throws OperationCancelled when the token is cancelled while waiting, and an error when there
    // is no service client.
    class ServiceCall {
    public:
        ServiceCall(RequestContext& context, engine::CancellationToken token);
        ~ServiceCall();
        ServiceCall(const ServiceCall&) = delete;
        ServiceCall& operator=(const ServiceCall&) = delete;

        TKClient::ServiceClient& Client() const { return *_client; }
        // Cancelled by the caller's token or by the context's Close.
        engine::CancellationToken Token() const { return _source.get_token(); }

    private:
        struct ForwardStop {
            engine::CancellationSource target;
            void operator()() { target.request_stop(); }
        };

        RequestContext& _context;
        engine::CancellationSource _source;
        std::stop_callback<ForwardStop> _forward;
        std::shared_ptr<TKClient::ServiceClient> _client;
    };

    // Times the handlers' timeouts.
    virtual engine::Clock& TimeSource() = 0;
    // The device's UTC clock corrected by the offset measured at the last successful login.
    virtual std::chrono::system_clock::time_point ServerTime() const = 0;
    // The last login's session id; empty before any login.
    virtual std::string SessionId() const = 0;
    virtual void SetLoginResponse(TKClient::LoginResponse response) = 0;
    virtual void SetInitialized(bool initialized) = 0;
    // True while a login call of this context is in progress.
    virtual std::atomic<bool>& LoginInProgress() = 0;

    virtual RequestEvents& Events() const = 0;
    virtual void OnOpenTransportCompleted(bool success) = 0;
    virtual void OnLoginRequestCompleted(RequestStatus status) = 0;

protected:
    ~RequestContext() = default;

    // Waits until no other call runs and marks `call` as the one in progress, which the
    // context's Close cancels; returns the service client it runs on. Throws as ServiceCall does.
    virtual std::shared_ptr<TKClient::ServiceClient> BeginServiceCall(const engine::CancellationSource& call) = 0;
    // Ends the call BeginServiceCall began on `client`.
    virtual void EndServiceCall(const std::shared_ptr<TKClient::ServiceClient>& client) noexcept = 0;
};

}  // namespace Drelt::Platform::RequestHandlers
