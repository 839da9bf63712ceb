/*
 * Turns calls from the application into queued request handlers and owns the one service client
 * those handlers make their calls on. Initialize starts the main loop and builds the service
 * client; a completed login starts the queue executor and fixes the offset that ServerTime
 * applies. Handlers come back in through the RequestContext overrides: BeginServiceCall lends the
 * client to one call at a time and EndServiceCall gives it back. Close and the destructor set the
 * closed flag under the same call lock, which is how they reach a call in flight as well as calls
 * still waiting. Settings, login response, queues, threads and calls each have a lock of their
 * own.
 */
#include "platform/client/PlatformClient.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <span>
#include <typeinfo>
#include <stdexcept>

#include "platform/client/DreltPlatformConfig.h"
#include "platform/handlers/LoginRequestHandler.h"
#include "platform/handlers/OpenTransportRequestHandler.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"
#include "platform/rpc/ServiceClient.h"
#include "platform/transport/DreltHttpTransport.h"

namespace Drelt::Platform {

using RequestHandlers::LoginRequestHandler;
using RequestHandlers::OpenTransportRequestHandler;
using RequestHandlers::RaiseFromLoop;
using RequestHandlers::TrackAnalyticsEventsRequestHandler;

namespace {

// "Monday, 22 December 2025 19:20:05", in UTC.
std::string LongDateTimeText(std::chrono::system_clock::time_point time) {
    // gmtime_r fills the local struct instead of a shared static one, so threads formatting at
    // once don't overwrite each other. strftime returns 0 when the text doesn't fit, which would
    // give an empty string.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%A, %d %B %Y %H:%M:%S", &utc);
    return std::string(text, length);
}

// A signed span as "[-][d.]hh:mm:ss.fff".
std::string TimeSpanText(std::chrono::system_clock::duration span) {
    using namespace std::chrono;
    // The sign is taken before the cut to milliseconds, so a span of -0.4 ms prints as
    // "-00:00:00.000". Days appear only when there is at least one: -93,784,005 ms is split into 1
    // day and 02:03:04.005 and prints as "-1.02:03:04.005".
    const bool negative = span < system_clock::duration::zero();
    const auto total = duration_cast<milliseconds>(negative ? -span : span);
    const auto wholeDays = duration_cast<days>(total);
    const hh_mm_ss time(total - wholeDays);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d.%03d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  static_cast<int>(time.subseconds().count()));
    return std::string(negative ? "-" : "") + (wholeDays.count() > 0 ? std::to_string(wholeDays.count()) + "." : "") +
           clock;
}

std::string EndPointFor(const std::string& domain) { return "https://" + domain + "/rpc"; }

// Disposes the client and lets it go; keeps it when disposal fails.
void DisposeServiceClient(std::shared_ptr<TKClient::ServiceClient>& client) {
    // Both callers hold the call lock, so no new call can pick up the client during disposal. The
    // pointer is reset only after Dispose has returned.
    if (!client) {
        return;
    }
    try {
        client->Dispose();
        client.reset();
    } catch (const std::exception& error) {
        engine::Log::Error("[DreltPlatformClient] FarglideClient couldn't be disposed. " +
                           DreltPlatformUtils::ErrorText(error));
    }
}

// Whether the main queue holds a `Handler` still waiting for its attempt or in it. A head whose
// attempt is over stays queued until the main loop has raised its request event, and a retry
// asked for from its completion must not be dropped for it.
template <typename Handler>
bool HoldsUnfinished(const std::deque<PlatformClient::HandlerPointer>& handlers) {
    // The caller must hold the queue's lock. typeid on the dereferenced handler compares the exact
    // dynamic type, so a class derived from Handler would not match.
    return std::any_of(handlers.begin(), handlers.end(), [](const PlatformClient::HandlerPointer& handler) {
        const auto& request = *handler;
        const auto status = request.Status();
        return typeid(request) == typeid(Handler) && (status == PlatformClient::RequestStatus::ReadyToSend ||
                                                      status == PlatformClient::RequestStatus::WaitingForAnswer);
    });
}

}  // namespace

// Starts no thread and creates no service client. The factory and clock set here are defaults that
// Initialize replaces. The factory captures this, which holds up because the client can't be
// copied.
PlatformClient::PlatformClient(RequestHandlers::RequestEvents& events)
    : _events(events),
      _factory(HttpServiceClientFactory()),
      _clock(&engine::Clock::System()) {}

// Goes further than Close: it also stops _exiting, which cuts short a retry delay the executor may
// be sleeping in, and it joins both loops. All stop requests and the closed flag come before the
// first join, since a loop blocked in a call or waiting for the call lock could otherwise hold up
// the join.
PlatformClient::~PlatformClient() {
    _mainLoop.request_stop();
    _queueExecutor.request_stop();
    _exiting.request_stop();
    {
        // The call in flight ends and a loop waiting for the call lock makes no call after it.
        std::lock_guard lock(_callMutex);
        _closed = true;
        _currentCall.request_stop();
    }
    _callFinished.notify_all();
    if (_mainLoop.joinable()) _mainLoop.join();
    if (_queueExecutor.joinable()) _queueExecutor.join();
}

// A service client that already exists keeps the endpoint and CA file it was built with; new
// values count from the next time one is created.
void PlatformClient::SetServer(std::string hostName, std::filesystem::path caFile) {
    std::lock_guard lock(_settingsMutex);
    _domain = std::move(hostName);
    _caFile = std::move(caFile);
}

std::string PlatformClient::EndPoint() const {
    std::lock_guard lock(_settingsMutex);
    return EndPointFor(_domain);
}

std::shared_ptr<TKClient::ServiceClient> PlatformClient::CreateHttpServiceClient(const std::string& endPoint,
                                                                                 bool debugMode) const {
    // The path is copied out so that the settings lock is not held while the transport is built.
    std::filesystem::path caFile;
    {
        std::lock_guard lock(_settingsMutex);
        caFile = _caFile;
    }
    return std::make_shared<TKClient::ServiceClient>(
        std::make_shared<DreltHttpTransport>(endPoint, debugMode, std::move(caFile)));
}

void PlatformClient::Initialize(EnvironmentMode env, bool debugMode) {
    Initialize(env, debugMode, HttpServiceClientFactory(), engine::Clock::System());
}

PlatformClient::ServiceClientFactory PlatformClient::HttpServiceClientFactory() const {
    return [this](const std::string& endPoint, bool debugMode) { return CreateHttpServiceClient(endPoint, debugMode); };
}

// The mode is ignored, so both modes behave alike. The order matters: old loops are joined first,
// because a main loop clears _initialized as it ends and the check below must see that.
void PlatformClient::Initialize(EnvironmentMode, bool debugMode, ServiceClientFactory factory, engine::Clock& clock) {
    const std::lock_guard lifecycle(_lifecycleMutex);

    // Loops stopped by Close still hold their threads; wait for them so exactly one main loop
    // runs afterwards and a late end of the old one cannot clear the new state.
    std::jthread closedMainLoop;
    std::jthread closedExecutor;
    {
        std::lock_guard lock(_loopsMutex);
        // A thread that was never started has no stop state and reports no stop, so a first
        // Initialize moves nothing. The threads are moved out under the lock but joined outside
        // it, because an ending main loop may still enter StartQueueExecutor, which takes the same
        // lock.
        if (_mainLoop.get_stop_source().stop_requested()) closedMainLoop = std::move(_mainLoop);
        if (_queueExecutor.get_stop_source().stop_requested()) closedExecutor = std::move(_queueExecutor);
    }
    if (closedMainLoop.joinable()) closedMainLoop.join();
    if (closedExecutor.joinable()) closedExecutor.join();

    // With the transport open, the current factory, clock and service client all stay as they are.
    if (_initialized) {
        return;
    }
    _factory = std::move(factory);
    _clock = &clock;

    std::jthread endedMainLoop;
    {
        std::lock_guard lock(_loopsMutex);
        // The flag is raised before the thread starts, so the new loop's own reset to false at its
        // end can't be overwritten. A second Initialize before the transport opens finds the loop
        // running and starts no other.
        if (!_mainLoopRunning) {
            endedMainLoop = std::move(_mainLoop);
            _mainLoopRunning = true;
            _mainLoop = std::jthread([this](engine::CancellationToken token) { RunMainLoop(std::move(token)); });
        }
    }

    const std::string endPoint = EndPoint();
    {
        std::lock_guard lock(_callMutex);
        _closed = false;
        // An existing client is kept even when another factory is passed. If the factory throws,
        // the pointer stays null and Initialize still returns normally; calls then fail in
        // BeginServiceCall, and a later Initialize tries the factory again.
        if (!_serviceClient) {
            try {
                _serviceClient = _factory(endPoint, debugMode);
            } catch (const std::exception& error) {
                engine::Log::Error("[DreltPlatformClient] The service client couldn't be created: " +
                                   DreltPlatformUtils::ErrorText(error));
            }
        }
    }
    _debugMode = debugMode;
}

void PlatformClient::OpenTransport() {
    // One lock covers both the check and the push, so two threads calling at once can't both queue
    // a handler.
    std::lock_guard lock(_mainRequestQueue.mutex);
    if (HoldsUnfinished<OpenTransportRequestHandler>(_mainRequestQueue.handlers)) {
        return;
    }
    _mainRequestQueue.handlers.push_back(std::make_shared<OpenTransportRequestHandler>(HandlerContext()));
    // Only a log entry: the handler stays queued and is sent once a main loop runs.
    if (!_mainLoopRunning) {
        // The loop catches everything it runs, so there is never a loop failure to report here.
        engine::Log::Error("[MAIN LOOP] Main Loop is not processing. (Open Transport)\n Exception: ");
    }
}

// A dropped login gives the caller no sign; the outcome of the one already queued arrives through
// the events.
void PlatformClient::Login(const TKClient::LoginRequest& request) {
    std::lock_guard lock(_mainRequestQueue.mutex);
    if (!HoldsUnfinished<LoginRequestHandler>(_mainRequestQueue.handlers)) {
        _mainRequestQueue.handlers.push_back(std::make_shared<LoginRequestHandler>(HandlerContext(), request));
    }
}

std::vector<PlatformClient::TrackHandlerPointer> PlatformClient::TrackAnalyticsEvent(
    std::vector<TKClient::AnalyticsEvent>& analyticsEvents) {
    // Events first fill room in waiting batches, and the rest is cut into new ones. With 25 events
    // and no room anywhere, the loop makes batches of 10, 10 and 5. The queue lock is held
    // throughout, so the executor can't remove the head meanwhile.
    constexpr auto batchSize = static_cast<std::size_t>(DreltPlatformConfig::MaxAnalyticsEventBatchCount);
    std::lock_guard lock(_requestQueue.mutex);

    // Head to tail, as the queue is sent; looking at the two batches that can have room keeps a
    // hand-over constant in time, however long the queue has grown while the platform is away.
    const std::span<TKClient::AnalyticsEvent> events(analyticsEvents);
    std::size_t next = 0;
    // The head can be a handler of another kind queued with Send; the cast then gives null and the
    // top-up is skipped.
    auto* head = _requestQueue.handlers.empty()
                     ? nullptr
                     : dynamic_cast<TrackAnalyticsEventsRequestHandler*>(_requestQueue.handlers.front().get());
    if (head != nullptr) {
        next += head->TakeEvents(events, batchSize);
    }
    // The weak pointer is empty once the batch is gone. When the last batch is also the head it
    // has already been offered the events, so it isn't asked twice. next counts the events taken
    // so far, and subspan passes on only the remainder.
    if (const auto last = _lastAnalyticsBatch.lock(); last != nullptr && last.get() != head) {
        next += last->TakeEvents(events.subspan(next), batchSize);
    }

    std::vector<TrackHandlerPointer> created;
    while (next < events.size()) {
        const std::size_t count = std::min(batchSize, events.size() - next);
        const auto first = events.begin() + static_cast<std::ptrdiff_t>(next);
        auto batch = std::make_shared<TrackAnalyticsEventsRequestHandler>(
            HandlerContext(), std::vector<TKClient::AnalyticsEvent>(
                                  std::make_move_iterator(first),
                                  std::make_move_iterator(first + static_cast<std::ptrdiff_t>(count))));
        _requestQueue.handlers.push_back(batch);
        _lastAnalyticsBatch = batch;
        created.push_back(std::move(batch));
        next += count;
    }
    // The elements have been moved from by now, so the caller gets back an empty vector instead of
    // hollow events.
    analyticsEvents.clear();
    return created;
}

// The handler must not be null: the executor dereferences the queue's head without a check.
void PlatformClient::Send(HandlerPointer handler) { _requestQueue.Push(std::move(handler)); }

// Only requests the stops and never joins, so it can return while the loops are still winding
// down; the next Initialize or the destructor joins them.
void PlatformClient::Close() {
    const std::lock_guard lifecycle(_lifecycleMutex);
    {
        std::lock_guard lock(_loopsMutex);
        _queueExecutor.request_stop();
        _mainLoop.request_stop();
    }

    {
        std::lock_guard lock(_callMutex);
        _closed = true;
        // Acts on the source of the running call. Between calls _currentCall has no stop state,
        // and the request does nothing.
        _currentCall.request_stop();
        if (_callInProgress) {
            // Disposing the transport under the running call would pull it from under that call,
            // and waiting for the call could take as long as the server likes: the call's end
            // disposes the client.
            _clientToDispose = std::move(_serviceClient);
        } else {
            DisposeServiceClient(_serviceClient);
        }
    }
    // Wakes the calls waiting in BeginServiceCall, which see the closed flag and throw
    // OperationCancelled.
    _callFinished.notify_all();
    engine::Log::Info("Client is disconnected");
}

std::chrono::system_clock::time_point PlatformClient::ServerTime() const {
    return std::chrono::system_clock::now() -
           std::chrono::system_clock::duration(_deltaTimeWithServer.load());
}

std::optional<TKClient::LoginResponse> PlatformClient::LoginResponse() const {
    std::lock_guard lock(_loginResponseMutex);
    return _loginResponse;
}

void PlatformClient::SetLoginResponse(TKClient::LoginResponse response) {
    std::lock_guard lock(_loginResponseMutex);
    _loginResponse = std::move(response);
}

// Empty until a login response has been stored. Neither Close nor an expired session clears the
// response, so the last session's ID stays readable.
std::string PlatformClient::SessionId() const {
    std::lock_guard lock(_loginResponseMutex);
    return _loginResponse ? _loginResponse->sessionID : std::string();
}

void PlatformClient::OnOpenTransportCompleted(bool success) {
    RaiseFromLoop(_events.openTransportCompleted, "OpenTransportCompletedEvent", success);
}

void PlatformClient::OnLoginRequestCompleted(RequestStatus status) {
    if (status != RequestStatus::SuccessCompleted) {
        engine::Log::Error("Logged In Failed");
        RaiseFromLoop(_events.loginFailed, "LoginFailedEvent", status);
        return;
    }
    // Set before the executor starts, since the executor sends nothing while it is false. The
    // event is raised before the offset below is updated, so a subscriber that calls ServerTime
    // still gets the earlier offset.
    _loggedIn = true;
    engine::Log::Milestone("Logged In Completed");
    RaiseFromLoop(_events.loginSuccessful, "LoginSuccessfulEvent");
    StartQueueExecutor();

    const auto response = LoginResponse();
    if (!response || !response->__isset.serverTime) {
        // Without the server's clock the last offset is the best estimate left.
        engine::Log::Warning("The login reply carries no server time; the clock offset is kept.");
        return;
    }
    const auto serverTime = DreltPlatformUtils::FromMilliseconds(response->serverTime);
    // Positive when the device is ahead: device 12:00:05 and server 12:00:00 give +5 s, which
    // ServerTime subtracts from the device clock again.
    const auto delta = std::chrono::system_clock::now() - serverTime;
    _deltaTimeWithServer = delta.count();
    engine::Log::Info("Server Time: " + LongDateTimeText(serverTime));
    engine::Log::Info("Delta Time: " + TimeSpanText(delta));
}

// Waits until no call is running, and each successful return must be paired with EndServiceCall,
// or every later call waits until it is cancelled or the client is closed. The returned shared
// pointer keeps the service client alive even if Close takes it away during the call.
std::shared_ptr<TKClient::ServiceClient> PlatformClient::BeginServiceCall(const engine::CancellationSource& call) {
    std::unique_lock lock(_callMutex);
    // The wait returns false when the call is cancelled while another is still running. The closed
    // flag is tested again because it also satisfies the wait.
    if (!_callFinished.wait(lock, call.get_token(), [&] { return _closed || !_callInProgress; }) || _closed) {
        throw engine::OperationCancelled();
    }
    if (!_serviceClient) {
        throw std::runtime_error("The platform client has no service client; it is not initialized or was closed.");
    }
    _callInProgress = true;
    _currentCall = call;
    return _serviceClient;
}

void PlatformClient::EndServiceCall(const std::shared_ptr<TKClient::ServiceClient>& client) noexcept {
    {
        std::lock_guard lock(_callMutex);
        _callInProgress = false;
        _currentCall = engine::CancellationSource(std::nostopstate);
        // Matches only if Close set this very client aside during the call; otherwise the client
        // stays in place for the next call.
        if (_clientToDispose == client) {
            DisposeServiceClient(_clientToDispose);
        }
    }
    // Wakes all waiters; the first to get the lock takes the turn and the others go back to
    // waiting.
    _callFinished.notify_all();
}

}  // namespace Drelt::Platform
