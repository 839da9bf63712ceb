#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Background.h"
#include "platform/client/EnvironmentMode.h"
#include "platform/handlers/RequestContext.h"
#include "platform/handlers/RequestEvents.h"
#include "platform/handlers/RequestHandler.h"
#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::TKClient {
class ServiceClient;
}

namespace Drelt::Platform::RequestHandlers {
class TrackAnalyticsEventsRequestHandler;
}

namespace Drelt::Platform {

// A gateway to the Drelt platform. Operations queue request handlers; two background loops drive
// them: the main loop gives open-transport and login one attempt each, and the queue executor,
// started by the first successful login, sends the request queue's head one at a time, retrying
// failures with a growing delay. Outcomes arrive through the events the client was made with,
// raised on those background threads; a subscriber that throws is logged and the loops carry on.
// Operations beyond the transport, the login and the analytics batches are handlers of their own
// kind, queued with Send, that report their results on the events themselves.
//
// The client owns its queues, loops, service client and login state; destroying it stops and
// joins its loops. The events and the clock given to it must outlive it.
class PlatformClient final : private RequestHandlers::RequestContext {
public:
    using RequestHandler = RequestHandlers::RequestHandler;
    using RequestStatus = RequestHandlers::RequestStatus;
    using HandlerPointer = std::shared_ptr<RequestHandler>;
    using TrackHandlerPointer = std::shared_ptr<RequestHandlers::TrackAnalyticsEventsRequestHandler>;
    // Makes the service client for the endpoint; tests substitute a scripted one.
    using ServiceClientFactory =
        std::function<std::shared_ptr<TKClient::ServiceClient>(const std::string& endPoint, bool debugMode)>;

    explicit PlatformClient(RequestHandlers::RequestEvents& events);
    ~PlatformClient();
    PlatformClient(const PlatformClient&) = delete;
    PlatformClient& operator=(const PlatformClient&) = delete;

    RequestHandlers::RequestEvents& Events() const override { return _events; }
    // What the client's request handlers reach it through.
    RequestHandlers::RequestContext& HandlerContext() { return *this; }

    // The platform server's host name and a CA file to trust for it (empty: the system's trust
    // store). Read when the service client is created.
    void SetServer(std::string hostName, std::filesystem::path caFile = {});
    // "https://" + host name + "/rpc".
    std::string EndPoint() const;
    // The production factory: the HTTP transport for the endpoint under the service client.
    std::shared_ptr<TKClient::ServiceClient> CreateHttpServiceClient(const std::string& endPoint, bool debugMode) const;

    // Starts the main loop and creates the service client; does nothing once the transport is
    // open. After Close it first waits for the closed loops to end, so one main loop runs and the
    // service client is fresh. The clock times the loops' polls, retry delays and timeouts.
    void Initialize(EnvironmentMode env, bool debugMode);
    void Initialize(EnvironmentMode env, bool debugMode, ServiceClientFactory factory, engine::Clock& clock);
    // Dropped when an open transport or a login is already queued and not yet over.
    void OpenTransport();
    // Dropped when a login is already queued and not yet over.
    void Login(const TKClient::LoginRequest& request);
    // Fills queued batches that are not being sent up to MaxAnalyticsEventBatchCount, then queues
    // new batches for the rest. Empties `analyticsEvents`; returns only the new batches.
    std::vector<TrackHandlerPointer> TrackAnalyticsEvent(std::vector<TKClient::AnalyticsEvent>& analyticsEvents);
    // Queues a handler made on HandlerContext() at the end of the request queue, which the queue
    // executor sends in turn once logged in.
    void Send(HandlerPointer handler);
    // Stops both loops (a running retry delay is waited out) and disposes the service client.
    // Cancels the call in flight and every call waiting for it, and returns without waiting for
    // them; the client is disposed when the call in flight ends. The queues keep their handlers.
    void Close();

    std::chrono::system_clock::time_point ServerTime() const override;
    bool Initialized() const { return _initialized; }
    void SetInitialized(bool initialized) override { _initialized = initialized; }
    std::optional<TKClient::LoginResponse> LoginResponse() const;
    void SetLoginResponse(TKClient::LoginResponse response) override;
    std::string SessionId() const override;
    engine::Clock& TimeSource() override { return *_clock.load(); }

    // Completion notifications of the handlers that open the transport and log in.
    void OnOpenTransportCompleted(bool success) override;
    void OnLoginRequestCompleted(RequestStatus status) override;

private:
    struct HandlerQueue {
        std::mutex mutex;
        std::deque<HandlerPointer> handlers;

        void Push(HandlerPointer handler) {
            std::lock_guard lock(mutex);
            handlers.push_back(std::move(handler));
        }
        HandlerPointer Head() {
            std::lock_guard lock(mutex);
            return handlers.empty() ? nullptr : handlers.front();
        }
        void RemoveHead() {
            std::lock_guard lock(mutex);
            handlers.pop_front();
        }
    };

    std::atomic<bool>& LoginInProgress() override { return _loginInProgress; }
    std::shared_ptr<TKClient::ServiceClient> BeginServiceCall(const engine::CancellationSource& call) override;
    void EndServiceCall(const std::shared_ptr<TKClient::ServiceClient>& client) noexcept override;

    ServiceClientFactory HttpServiceClientFactory() const;
    void RunMainLoop(engine::CancellationToken token);
    void RunQueueExecutor(engine::CancellationToken token);
    void ExecuteRequestQueueHead(const HandlerPointer& head, bool& applyTimeout);
    void StartQueueExecutor();

    RequestHandlers::RequestEvents& _events;

    // Serialises Initialize and Close.
    std::mutex _lifecycleMutex;
    ServiceClientFactory _factory;

    mutable std::mutex _settingsMutex;
    std::string _domain;
    std::filesystem::path _caFile;

    std::atomic<engine::Clock*> _clock;
    std::atomic<bool> _initialized{false};
    std::atomic<bool> _debugMode{false};
    std::atomic<bool> _loggedIn{false};
    std::atomic<bool> _loginInProgress{false};
    std::atomic<int> _failedQueueExecutionAttempts{0};
    // Device UTC clock minus server clock, in system-clock ticks.
    std::atomic<std::chrono::system_clock::rep> _deltaTimeWithServer{0};

    mutable std::mutex _loginResponseMutex;
    std::optional<TKClient::LoginResponse> _loginResponse;

    HandlerQueue _requestQueue;
    // The analytics batch queued last, guarded by the request queue's lock. Batches are made
    // full but for the last one of each hand-over, and a hand-over tops up the waiting batches
    // first, so only the head (sent while events came) and this batch can have room.
    std::weak_ptr<RequestHandlers::TrackAnalyticsEventsRequestHandler> _lastAnalyticsBatch;
    HandlerQueue _mainRequestQueue;

    // The call lock: guards the service client and whether a call is in progress.
    std::mutex _callMutex;
    std::condition_variable_any _callFinished;
    bool _callInProgress = false;
    engine::CancellationSource _currentCall{std::nostopstate};
    std::shared_ptr<TKClient::ServiceClient> _serviceClient;
    // Set by Close until Initialize makes a fresh service client: calls waiting for the call lock
    // and calls made later are cancelled.
    bool _closed = false;
    // A client that Close took away while a call was still running on it; the end of that call
    // disposes it.
    std::shared_ptr<TKClient::ServiceClient> _clientToDispose;

    // Cancels the retry delay, which Close waits out, when the client is destroyed.
    engine::CancellationSource _exiting;

    // Guards the two loop threads; never held while joining one.
    std::mutex _loopsMutex;
    std::atomic<bool> _mainLoopRunning{false};
    std::atomic<bool> _queueExecutorRunning{false};
    // Declared last: destroyed first, while everything the loops use still exists.
    std::jthread _mainLoop;
    std::jthread _queueExecutor;
};

}  // namespace Drelt::Platform
