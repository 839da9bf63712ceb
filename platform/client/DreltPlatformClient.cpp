#include "platform/client/DreltPlatformClient.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <span>
#include <typeinfo>
#include <stdexcept>

#include "platform/client/DreltPlatformClientState.h"
#include "platform/client/DreltPlatformConfig.h"
#include "platform/handlers/LoginRequestHandler.h"
#include "platform/handlers/OpenTransportRequestHandler.h"
#include "platform/handlers/RewardingWindowRequestHandler.h"
#include "platform/handlers/TokenBalanceRequestHandler.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"
#include "platform/rpc/ServiceClient.h"
#include "platform/transport/DreltHttpTransport.h"

namespace Drelt::Platform {

using RequestHandlers::LoginRequestHandler;
using RequestHandlers::OpenTransportRequestHandler;
using RequestHandlers::RewardingWindowRequestHandler;
using RequestHandlers::TokenBalanceRequestHandler;
using RequestHandlers::TrackAnalyticsEventsRequestHandler;

engine::Event<bool> DreltPlatformClient::OpenTransportCompletedEvent;
engine::Event<> DreltPlatformClient::LoginSuccessfulEvent;
engine::Event<DreltPlatformClient::RequestStatus> DreltPlatformClient::LoginFailedEvent;
engine::Event<const std::string&, const std::optional<std::string>&, DreltPlatformClient::RequestStatus>
    DreltPlatformClient::TokenBalanceRequestResulted;
engine::Event<const std::string&, std::int64_t, DreltPlatformClient::RequestStatus>
    DreltPlatformClient::RewardingWindowRequestResulted;
engine::Event<const DreltPlatformClient::HandlerPointer&> DreltPlatformClient::RequestSucceededEvent;
engine::Event<const DreltPlatformClient::HandlerPointer&> DreltPlatformClient::RequestFailedEvent;

namespace {

// "Monday, 22 December 2025 19:20:05", in UTC.
std::string LongDateTimeText(std::chrono::system_clock::time_point time) {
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
bool HoldsUnfinished(const std::deque<DreltPlatformClient::HandlerPointer>& handlers) {
    return std::any_of(handlers.begin(), handlers.end(), [](const DreltPlatformClient::HandlerPointer& handler) {
        const auto& request = *handler;
        const auto status = request.Status();
        return typeid(request) == typeid(Handler) && (status == DreltPlatformClient::RequestStatus::ReadyToSend ||
                                                      status == DreltPlatformClient::RequestStatus::WaitingForAnswer);
    });
}

void Enqueue(DreltPlatformClientState::HandlerQueue& queue, DreltPlatformClient::HandlerPointer handler) {
    std::lock_guard lock(queue.mutex);
    queue.handlers.push_back(std::move(handler));
}

}  // namespace

DreltPlatformClientState::DreltPlatformClientState()
    : factory(&DreltPlatformClient::CreateHttpServiceClient), clock(&engine::Clock::System()) {
    // The loops log until they are joined at exit, so the log must be made before this state
    // and therefore outlive it.
    const engine::LogCapture touchLog;
}

DreltPlatformClientState::~DreltPlatformClientState() {
    mainLoop.request_stop();
    queueExecutor.request_stop();
    exiting.request_stop();
    {
        std::lock_guard lock(callMutex);
        currentCall.request_stop();
    }
    if (mainLoop.joinable()) mainLoop.join();
    if (queueExecutor.joinable()) queueExecutor.join();
}

DreltPlatformClientState& ClientState() {
    static DreltPlatformClientState state;
    return state;
}

void DreltPlatformClient::SetServer(std::string hostName, std::filesystem::path caFile) {
    auto& state = ClientState();
    std::lock_guard lock(state.settingsMutex);
    state.domain = std::move(hostName);
    state.caFile = std::move(caFile);
}

std::string DreltPlatformClient::EndPoint() {
    auto& state = ClientState();
    std::lock_guard lock(state.settingsMutex);
    return EndPointFor(state.domain);
}

std::shared_ptr<TKClient::ServiceClient> DreltPlatformClient::CreateHttpServiceClient(const std::string& endPoint,
                                                                                      bool debugMode) {
    std::filesystem::path caFile;
    {
        auto& state = ClientState();
        std::lock_guard lock(state.settingsMutex);
        caFile = state.caFile;
    }
    return std::make_shared<TKClient::ServiceClient>(
        std::make_shared<DreltHttpTransport>(endPoint, debugMode, std::move(caFile)));
}

void DreltPlatformClient::Initialize(EnvironmentMode env, bool debugMode) {
    Initialize(env, debugMode, &CreateHttpServiceClient, engine::Clock::System());
}

void DreltPlatformClient::Initialize(EnvironmentMode, bool debugMode, ServiceClientFactory factory,
                                     engine::Clock& clock) {
    auto& state = ClientState();
    const std::lock_guard lifecycle(state.lifecycleMutex);

    // Loops stopped by Close still hold their threads; wait for them so exactly one main loop
    // runs afterwards and a late end of the old one cannot clear the new state.
    std::jthread closedMainLoop;
    std::jthread closedExecutor;
    {
        std::lock_guard lock(state.loopsMutex);
        if (state.mainLoop.get_stop_source().stop_requested()) closedMainLoop = std::move(state.mainLoop);
        if (state.queueExecutor.get_stop_source().stop_requested()) closedExecutor = std::move(state.queueExecutor);
    }
    if (closedMainLoop.joinable()) closedMainLoop.join();
    if (closedExecutor.joinable()) closedExecutor.join();

    if (state.initialized) {
        return;
    }
    state.factory = std::move(factory);
    state.clock = &clock;

    std::jthread endedMainLoop;
    {
        std::lock_guard lock(state.loopsMutex);
        if (!state.mainLoopRunning) {
            endedMainLoop = std::move(state.mainLoop);
            state.mainLoopRunning = true;
            state.mainLoop = std::jthread(&DreltPlatformClient::RunMainLoop);
        }
    }

    const std::string endPoint = EndPoint();
    {
        std::lock_guard lock(state.callMutex);
        state.closed = false;
        if (!state.serviceClient) {
            try {
                state.serviceClient = state.factory(endPoint, debugMode);
            } catch (const std::exception& error) {
                engine::Log::Error("[DreltPlatformClient] The service client couldn't be created: " +
                                   DreltPlatformUtils::ErrorText(error));
            }
        }
    }
    state.debugMode = debugMode;
}

void DreltPlatformClient::OpenTransport() {
    auto& state = ClientState();
    std::lock_guard lock(state.mainRequestQueue.mutex);
    if (HoldsUnfinished<OpenTransportRequestHandler>(state.mainRequestQueue.handlers)) {
        return;
    }
    state.mainRequestQueue.handlers.push_back(std::make_shared<OpenTransportRequestHandler>());
    if (!state.mainLoopRunning) {
        // The loop catches everything it runs, so there is never a loop failure to report here.
        engine::Log::Error("[MAIN LOOP] Main Loop is not processing. (Open Transport)\n Exception: ");
    }
}

void DreltPlatformClient::Login(const TKClient::LoginRequest& request) {
    auto& state = ClientState();
    std::lock_guard lock(state.mainRequestQueue.mutex);
    if (!HoldsUnfinished<LoginRequestHandler>(state.mainRequestQueue.handlers)) {
        state.mainRequestQueue.handlers.push_back(std::make_shared<LoginRequestHandler>(request));
    }
}

std::vector<DreltPlatformClient::TrackHandlerPointer> DreltPlatformClient::TrackAnalyticsEvent(
    std::vector<TKClient::AnalyticsEvent>& analyticsEvents) {
    constexpr auto batchSize = static_cast<std::size_t>(DreltPlatformConfig::MaxAnalyticsEventBatchCount);
    auto& state = ClientState();
    std::lock_guard lock(state.requestQueue.mutex);

    // Head to tail, as the queue is sent; looking at the two batches that can have room keeps a
    // hand-over constant in time, however long the queue has grown while the platform is away.
    const std::span<TKClient::AnalyticsEvent> events(analyticsEvents);
    std::size_t next = 0;
    auto* head = state.requestQueue.handlers.empty()
                     ? nullptr
                     : dynamic_cast<TrackAnalyticsEventsRequestHandler*>(state.requestQueue.handlers.front().get());
    if (head != nullptr) {
        next += head->TakeEvents(events, batchSize);
    }
    if (const auto last = state.lastAnalyticsBatch.lock(); last != nullptr && last.get() != head) {
        next += last->TakeEvents(events.subspan(next), batchSize);
    }

    std::vector<TrackHandlerPointer> created;
    while (next < events.size()) {
        const std::size_t count = std::min(batchSize, events.size() - next);
        const auto first = events.begin() + static_cast<std::ptrdiff_t>(next);
        auto batch = std::make_shared<TrackAnalyticsEventsRequestHandler>(std::vector<TKClient::AnalyticsEvent>(
            std::make_move_iterator(first), std::make_move_iterator(first + static_cast<std::ptrdiff_t>(count))));
        state.requestQueue.handlers.push_back(batch);
        state.lastAnalyticsBatch = batch;
        created.push_back(std::move(batch));
        next += count;
    }
    analyticsEvents.clear();
    return created;
}

void DreltPlatformClient::GetTokenBalances(const std::string& walletAddress, const std::string& nftId) {
    Enqueue(ClientState().requestQueue, std::make_shared<TokenBalanceRequestHandler>(walletAddress, nftId));
}

void DreltPlatformClient::GetRewardingWindow(const std::string& nftId) {
    Enqueue(ClientState().requestQueue, std::make_shared<RewardingWindowRequestHandler>(nftId));
}

void DreltPlatformClient::Close() {
    auto& state = ClientState();
    const std::lock_guard lifecycle(state.lifecycleMutex);
    {
        std::lock_guard lock(state.loopsMutex);
        state.queueExecutor.request_stop();
        state.mainLoop.request_stop();
    }

    {
        std::lock_guard lock(state.callMutex);
        state.closed = true;
        state.currentCall.request_stop();
        if (state.callInProgress) {
            // Disposing the transport under the running call would pull it from under that call,
            // and waiting for the call could take as long as the server likes: the call's end
            // disposes the client.
            state.clientToDispose = std::move(state.serviceClient);
        } else {
            DisposeServiceClient(state.serviceClient);
        }
    }
    state.callFinished.notify_all();
    engine::Log::Info("Client is disconnected");
}

std::chrono::system_clock::time_point DreltPlatformClient::ServerTime() {
    return std::chrono::system_clock::now() -
           std::chrono::system_clock::duration(ClientState().deltaTimeWithServer.load());
}

bool DreltPlatformClient::Initialized() { return ClientState().initialized; }

void DreltPlatformClient::SetInitialized(bool initialized) { ClientState().initialized = initialized; }

std::optional<TKClient::LoginResponse> DreltPlatformClient::LoginResponse() {
    auto& state = ClientState();
    std::lock_guard lock(state.loginResponseMutex);
    return state.loginResponse;
}

void DreltPlatformClient::SetLoginResponse(TKClient::LoginResponse response) {
    auto& state = ClientState();
    std::lock_guard lock(state.loginResponseMutex);
    state.loginResponse = std::move(response);
}

std::string DreltPlatformClient::SessionId() {
    auto& state = ClientState();
    std::lock_guard lock(state.loginResponseMutex);
    return state.loginResponse ? state.loginResponse->sessionID : std::string();
}

engine::Clock& DreltPlatformClient::TimeSource() { return *ClientState().clock.load(); }

void DreltPlatformClient::OnOpenTransportCompleted(bool success) {
    RaiseFromLoop(OpenTransportCompletedEvent, "OpenTransportCompletedEvent", success);
}

void DreltPlatformClient::OnLoginRequestCompleted(RequestStatus status) {
    auto& state = ClientState();
    if (status != RequestStatus::SuccessCompleted) {
        engine::Log::Error("Logged In Failed");
        RaiseFromLoop(LoginFailedEvent, "LoginFailedEvent", status);
        return;
    }
    state.loggedIn = true;
    engine::Log::Milestone("Logged In Completed");
    RaiseFromLoop(LoginSuccessfulEvent, "LoginSuccessfulEvent");
    StartQueueExecutor();

    const auto response = LoginResponse();
    if (!response || !response->__isset.serverTime) {
        // Without the server's clock the last offset is the best estimate left.
        engine::Log::Warning("The login reply carries no server time; the clock offset is kept.");
        return;
    }
    const auto serverTime = DreltPlatformUtils::FromMilliseconds(response->serverTime);
    const auto delta = std::chrono::system_clock::now() - serverTime;
    state.deltaTimeWithServer = delta.count();
    engine::Log::Info("Server Time: " + LongDateTimeText(serverTime));
    engine::Log::Info("Delta Time: " + TimeSpanText(delta));
}

void DreltPlatformClient::OnTokenBalanceRequestCompleted(const std::string& nftId,
                                                         const std::optional<std::string>& zotBalance,
                                                         RequestStatus status) {
    RaiseFromLoop(TokenBalanceRequestResulted, "TokenBalanceRequestResulted", nftId, zotBalance, status);
}

void DreltPlatformClient::OnRewardingWindowRequestCompleted(const std::string& nftId, std::int64_t rewardingWindow,
                                                            RequestStatus status) {
    RaiseFromLoop(RewardingWindowRequestResulted, "RewardingWindowRequestResulted", nftId, rewardingWindow, status);
}

DreltPlatformClient::ServiceCall::ServiceCall(engine::CancellationToken token)
    : _forward(std::move(token), ForwardStop{_source}) {
    auto& state = ClientState();
    std::unique_lock lock(state.callMutex);
    if (!state.callFinished.wait(lock, _source.get_token(), [&] { return state.closed || !state.callInProgress; }) ||
        state.closed) {
        throw engine::OperationCancelled();
    }
    if (!state.serviceClient) {
        throw std::runtime_error("The platform client has no service client; it is not initialized or was closed.");
    }
    state.callInProgress = true;
    state.currentCall = _source;
    _client = state.serviceClient;
}

DreltPlatformClient::ServiceCall::~ServiceCall() {
    auto& state = ClientState();
    {
        std::lock_guard lock(state.callMutex);
        state.callInProgress = false;
        state.currentCall = engine::CancellationSource(std::nostopstate);
        if (state.clientToDispose == _client) {
            DisposeServiceClient(state.clientToDispose);
        }
    }
    state.callFinished.notify_all();
}

}  // namespace Drelt::Platform
