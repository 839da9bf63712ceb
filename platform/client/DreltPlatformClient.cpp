/*
 * Forwards static calls to one process-wide client that an atomic pointer names and an Installed
 * object owns. A forwarded call counts itself before it reads that pointer, and the Installed
 * destructor clears the pointer, waits for the count to reach zero and only then destroys the
 * client. Operations go through OnCurrent, which logs a warning when no client is found, while
 * queries take the guard themselves and return a fallback value. The events live in a
 * function-local static apart from the client, so results can be raised and subscriptions kept
 * while none is installed.
 */
#include "platform/client/DreltPlatformClient.h"

#include <atomic>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/handlers/RewardingWindowRequestHandler.h"
#include "platform/handlers/TokenBalanceRequestHandler.h"

namespace Drelt::Platform {

namespace {

// Does not own the client. The Installed constructor sets it and the destructor clears it, so a
// non-null value means that an Installed still holds the object.
std::atomic<PlatformClient*> current{nullptr};
// Forwarded calls under way on any thread. The installed client ends only once it is no longer
// current and every call that may have found it has returned.
std::atomic<int> callsUnderWay{0};

// The current client for the length of one forwarded call.
class CurrentClient {
public:
    // The count must go up before the pointer is read. In the opposite order, the Installed
    // destructor could clear the pointer, see a count of zero and destroy the client between the
    // two steps. As written, either the destructor sees this call and waits, or this call reads
    // null.
    CurrentClient() {
        callsUnderWay.fetch_add(1);
        _client = current.load();
    }
    ~CurrentClient() { callsUnderWay.fetch_sub(1); }
    // A copy would subtract twice for one addition, and the destructor's wait could then end while
    // another call still uses the client.
    CurrentClient(const CurrentClient&) = delete;
    CurrentClient& operator=(const CurrentClient&) = delete;

    // Neither this nor the arrow operator checks for null, so test the guard as a bool first.
    PlatformClient& operator*() const { return *_client; }
    PlatformClient* operator->() const { return _client; }
    explicit operator bool() const { return _client != nullptr; }

private:
    PlatformClient* _client;
};

void LogDropped(std::string_view operation) {
    engine::Log::Warning("[DreltPlatformClient] There is no platform client; " + std::string(operation) +
                         " is dropped.");
}

// Runs `operation` on the current client, or logs it as dropped.
template <typename Operation>
void OnCurrent(std::string_view name, Operation&& operation) {
    // The guard lives until the end of the whole if statement, so the client cannot be destroyed
    // while the operation runs. The operation runs on the calling thread before this returns,
    // which is why the lambdas below may capture their parameters by reference.
    if (const CurrentClient client; client) {
        operation(*client);
    } else {
        LogDropped(name);
    }
}

}  // namespace

RequestHandlers::RequestEvents& DreltPlatformClient::Events() {
    // Built on the first call, which the reference definitions below make during static
    // initialization, so the events exist before a reference is bound to them.
    static RequestHandlers::RequestEvents events;
    return events;
}

engine::Event<bool>& DreltPlatformClient::OpenTransportCompletedEvent = Events().openTransportCompleted;
engine::Event<>& DreltPlatformClient::LoginSuccessfulEvent = Events().loginSuccessful;
engine::Event<DreltPlatformClient::RequestStatus>& DreltPlatformClient::LoginFailedEvent = Events().loginFailed;
engine::Event<const std::string&, const std::optional<std::string>&, DreltPlatformClient::RequestStatus>&
    DreltPlatformClient::TokenBalanceRequestResulted = Events().tokenBalanceResulted;
engine::Event<const std::string&, std::int64_t, DreltPlatformClient::RequestStatus>&
    DreltPlatformClient::RewardingWindowRequestResulted = Events().rewardingWindowResulted;
engine::Event<const DreltPlatformClient::HandlerPointer&>& DreltPlatformClient::RequestSucceededEvent =
    Events().requestSucceeded;
engine::Event<const DreltPlatformClient::HandlerPointer&>& DreltPlatformClient::RequestFailedEvent =
    Events().requestFailed;

DreltPlatformClient::Installed::Installed() : _client(std::make_unique<PlatformClient>(Events())) {
    PlatformClient* none = nullptr;
    // Swaps the pointer in only if it is still null, so of two constructors racing on different
    // threads just one succeeds. When the other throws, its own _client member is released, but
    // ~Installed does not run for an unfinished object, so the client already installed stays
    // current.
    if (!current.compare_exchange_strong(none, _client.get())) {
        throw std::logic_error("A platform client is installed already.");
    }
}

DreltPlatformClient::Installed::~Installed() {
    // Calls made from here on find no client; once the calls that found it have returned, the
    // client stops and joins its loops.
    current.store(nullptr);
    // Destroying the Installed from inside a forwarded call would wait here forever, because that
    // call's own count cannot drop until it returns.
    while (callsUnderWay.load() > 0) {
        std::this_thread::yield();
    }
    _client.reset();
}

// Hands out the bare pointer without counting the caller, so the destructor does not wait for its
// users. It must not be used beyond the life of the Installed.
PlatformClient* DreltPlatformClient::Current() { return current.load(); }

void DreltPlatformClient::SetServer(std::string hostName, std::filesystem::path caFile) {
    OnCurrent("SetServer", [&](PlatformClient& client) { client.SetServer(std::move(hostName), std::move(caFile)); });
}

std::string DreltPlatformClient::EndPoint() {
    const CurrentClient client;
    // The returned string is built before the guard ends, so the client is still alive while it is
    // read.
    return client ? client->EndPoint() : std::string();
}

std::shared_ptr<TKClient::ServiceClient> DreltPlatformClient::CreateHttpServiceClient(const std::string& endPoint,
                                                                                      bool debugMode) {
    const CurrentClient client;
    // Unlike the operations that are dropped with a warning, this one throws, so a caller never
    // gets a null service client for lack of a platform client.
    if (!client) {
        throw std::logic_error("There is no platform client to make a service client for.");
    }
    return client->CreateHttpServiceClient(endPoint, debugMode);
}

void DreltPlatformClient::Initialize(EnvironmentMode env, bool debugMode) {
    OnCurrent("Initialize", [&](PlatformClient& client) { client.Initialize(env, debugMode); });
}

void DreltPlatformClient::Initialize(EnvironmentMode env, bool debugMode, ServiceClientFactory factory,
                                     engine::Clock& clock) {
    OnCurrent("Initialize",
              [&](PlatformClient& client) { client.Initialize(env, debugMode, std::move(factory), clock); });
}

void DreltPlatformClient::OpenTransport() {
    OnCurrent("OpenTransport", [](PlatformClient& client) { client.OpenTransport(); });
}

void DreltPlatformClient::Login(const TKClient::LoginRequest& request) {
    OnCurrent("Login", [&](PlatformClient& client) { client.Login(request); });
}

std::vector<DreltPlatformClient::TrackHandlerPointer> DreltPlatformClient::TrackAnalyticsEvent(
    std::vector<TKClient::AnalyticsEvent>& analyticsEvents) {
    std::vector<TrackHandlerPointer> created;
    OnCurrent("TrackAnalyticsEvent",
              [&](PlatformClient& client) { created = client.TrackAnalyticsEvent(analyticsEvents); });
    return created;
}

void DreltPlatformClient::GetTokenBalances(const std::string& walletAddress, const std::string& nftId) {
    OnCurrent("GetTokenBalances", [&](PlatformClient& client) {
        // The handler takes its context from the same client it is sent on, under one guard. Two
        // separate lookups of the current client could fall on either side of a change of client.
        client.Send(std::make_shared<RequestHandlers::TokenBalanceRequestHandler>(client.HandlerContext(),
                                                                                  walletAddress, nftId));
    });
}

void DreltPlatformClient::GetRewardingWindow(const std::string& nftId) {
    OnCurrent("GetRewardingWindow", [&](PlatformClient& client) {
        client.Send(std::make_shared<RequestHandlers::RewardingWindowRequestHandler>(client.HandlerContext(), nftId));
    });
}

void DreltPlatformClient::Close() {
    // Bypasses OnCurrent so that closing without a client logs no warning.
    if (const CurrentClient client; client) {
        client->Close();
    }
}

std::chrono::system_clock::time_point DreltPlatformClient::ServerTime() {
    const CurrentClient client;
    return client ? client->ServerTime() : std::chrono::system_clock::now();
}

bool DreltPlatformClient::Initialized() {
    const CurrentClient client;
    // The null test comes first and short-circuits, so Initialized is not called through a null
    // pointer.
    return client && client->Initialized();
}

void DreltPlatformClient::SetInitialized(bool initialized) {
    OnCurrent("SetInitialized", [&](PlatformClient& client) { client.SetInitialized(initialized); });
}

std::optional<TKClient::LoginResponse> DreltPlatformClient::LoginResponse() {
    const CurrentClient client;
    return client ? client->LoginResponse() : std::nullopt;
}

void DreltPlatformClient::SetLoginResponse(TKClient::LoginResponse response) {
    OnCurrent("SetLoginResponse", [&](PlatformClient& client) { client.SetLoginResponse(std::move(response)); });
}

std::string DreltPlatformClient::SessionId() {
    const CurrentClient client;
    return client ? client->SessionId() : std::string();
}

engine::Clock& DreltPlatformClient::TimeSource() {
    const CurrentClient client;
    // The guard covers only this call, not later use of the returned reference.
    return client ? client->TimeSource() : engine::Clock::System();
}

void DreltPlatformClient::OnOpenTransportCompleted(bool success) {
    OnCurrent("OnOpenTransportCompleted", [&](PlatformClient& client) { client.OnOpenTransportCompleted(success); });
}

void DreltPlatformClient::OnLoginRequestCompleted(RequestStatus status) {
    OnCurrent("OnLoginRequestCompleted", [&](PlatformClient& client) { client.OnLoginRequestCompleted(status); });
}

void DreltPlatformClient::OnTokenBalanceRequestCompleted(const std::string& nftId,
                                                         const std::optional<std::string>& zotBalance,
                                                         RequestStatus status) {
    // Goes straight to the process's events instead of through OnCurrent, so the result is raised
    // even when the client that sent the request is gone.
    RequestHandlers::RaiseFromLoop(Events().tokenBalanceResulted, "TokenBalanceRequestResulted", nftId, zotBalance,
                                   status);
}

void DreltPlatformClient::OnRewardingWindowRequestCompleted(const std::string& nftId, std::int64_t rewardingWindow,
                                                            RequestStatus status) {
    RequestHandlers::RaiseFromLoop(Events().rewardingWindowResulted, "RewardingWindowRequestResulted", nftId,
                                   rewardingWindow, status);
}

}  // namespace Drelt::Platform
