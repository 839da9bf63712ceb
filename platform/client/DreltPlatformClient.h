#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Background.h"
#include "platform/client/EnvironmentMode.h"
#include "platform/handlers/RequestHandler.h"
#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::TKClient {
class ServiceClient;
}

namespace Drelt::Platform::RequestHandlers {
class TrackAnalyticsEventsRequestHandler;
}

namespace Drelt::Platform {

// The single gateway to the Drelt platform. Operations queue request handlers; two background
// loops drive them: the main loop gives open-transport and login one attempt each, and the queue
// executor, started by the first successful login, sends the request queue's head one at a time,
// retrying failures with a growing delay. Outcomes arrive through the events below, raised on
// those background threads; a subscriber that throws is logged and the loops carry on.
class DreltPlatformClient {
public:
    using RequestHandler = RequestHandlers::RequestHandler;
    using RequestStatus = RequestHandler::RequestStatus;
    using HandlerPointer = std::shared_ptr<RequestHandler>;
    using TrackHandlerPointer = std::shared_ptr<RequestHandlers::TrackAnalyticsEventsRequestHandler>;
    // Makes the service client for the endpoint; tests substitute a scripted one.
    using ServiceClientFactory =
        std::function<std::shared_ptr<TKClient::ServiceClient>(const std::string& endPoint, bool debugMode)>;

    DreltPlatformClient() = delete;

    // The platform server's host name and a CA file to trust for it (empty: the system's trust
    // store). Read when the service client is created.
    static void SetServer(std::string hostName, std::filesystem::path caFile = {});
    // "https://" + host name + "/rpc".
    static std::string EndPoint();
    // The production factory: the HTTP transport for the endpoint under the service client.
    static std::shared_ptr<TKClient::ServiceClient> CreateHttpServiceClient(const std::string& endPoint,
                                                                            bool debugMode);

    // Starts the main loop and creates the service client; does nothing once the transport is
    // open. After Close it first waits for the closed loops to end, so one main loop runs and the
    // service client is fresh. The clock times the loops' polls, retry delays and timeouts.
    static void Initialize(EnvironmentMode env, bool debugMode);
    static void Initialize(EnvironmentMode env, bool debugMode, ServiceClientFactory factory, engine::Clock& clock);
    // Dropped when an open transport or a login is already queued and not yet over.
    static void OpenTransport();
    // Dropped when a login is already queued and not yet over.
    static void Login(const TKClient::LoginRequest& request);
    // Fills queued batches that are not being sent up to MaxAnalyticsEventBatchCount, then queues
    // new batches for the rest. Empties `analyticsEvents`; returns only the new batches.
    static std::vector<TrackHandlerPointer> TrackAnalyticsEvent(std::vector<TKClient::AnalyticsEvent>& analyticsEvents);
    static void GetTokenBalances(const std::string& walletAddress, const std::string& nftId);
    static void GetRewardingWindow(const std::string& nftId);
    // Stops both loops (a running retry delay is waited out) and disposes the service client.
    // Cancels the call in flight and every call waiting for it, and returns without waiting for
    // them; the client is disposed when the call in flight ends. The queues keep their handlers.
    static void Close();

    // The device's UTC clock corrected by the offset measured at the last successful login.
    static std::chrono::system_clock::time_point ServerTime();
    static bool Initialized();
    static void SetInitialized(bool initialized);
    static std::optional<TKClient::LoginResponse> LoginResponse();
    static void SetLoginResponse(TKClient::LoginResponse response);
    // The last login's session id; empty before any login.
    static std::string SessionId();
    static engine::Clock& TimeSource();

    // Completion notifications of the handlers.
    static void OnOpenTransportCompleted(bool success);
    static void OnLoginRequestCompleted(RequestStatus status);
    static void OnTokenBalanceRequestCompleted(const std::string& nftId, const std::optional<std::string>& zotBalance,
                                               RequestStatus status);
    static void OnRewardingWindowRequestCompleted(const std::string& nftId, std::int64_t rewardingWindow,
                                                  RequestStatus status);

    static engine::Event<bool> OpenTransportCompletedEvent;
    static engine::Event<> LoginSuccessfulEvent;
    static engine::Event<RequestStatus> LoginFailedEvent;
    // nftId, ZOT balance as decimal text (none when the call failed), status.
    static engine::Event<const std::string&, const std::optional<std::string>&, RequestStatus>
        TokenBalanceRequestResulted;
    // nftId, remaining window in seconds (0 when the call failed), status.
    static engine::Event<const std::string&, std::int64_t, RequestStatus> RewardingWindowRequestResulted;
    static engine::Event<const HandlerPointer&> RequestSucceededEvent;
    static engine::Event<const HandlerPointer&> RequestFailedEvent;

    // One RPC call on the service client. Holding it keeps every other call waiting, since the
    // client, its protocol and its transport serve one call at a time. Throws OperationCancelled
    // when the token is cancelled while waiting, and an error when there is no service client.
    class ServiceCall {
    public:
        explicit ServiceCall(engine::CancellationToken token);
        ~ServiceCall();
        ServiceCall(const ServiceCall&) = delete;
        ServiceCall& operator=(const ServiceCall&) = delete;

        TKClient::ServiceClient& Client() const { return *_client; }
        // Cancelled by the caller's token or by Close.
        engine::CancellationToken Token() const { return _source.get_token(); }

    private:
        struct ForwardStop {
            engine::CancellationSource target;
            void operator()() { target.request_stop(); }
        };

        engine::CancellationSource _source;
        std::stop_callback<ForwardStop> _forward;
        std::shared_ptr<TKClient::ServiceClient> _client;
    };

private:
    static void RunMainLoop(engine::CancellationToken token);
    static void RunQueueExecutor(engine::CancellationToken token);
    static void ExecuteRequestQueueHead(const HandlerPointer& head, bool& applyTimeout);
    static void StartQueueExecutor();
};

}  // namespace Drelt::Platform
