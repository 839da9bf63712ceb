#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/client/PlatformClient.h"

namespace Drelt::Platform {

// The process's platform client behind static names: each call reaches the current client, the
// one an Installed made and has not yet destroyed (the SDK makes one at start-up and destroys it
// at shut-down). Without one, the queries answer as a client that never logged in (not
// initialized, no login response, the device's clock), Close does nothing and the other
// operations are dropped with a warning. The events are the process's: every installed client raises them, so a subscription
// outlives the client it first heard from.
class DreltPlatformClient {
public:
    using RequestHandler = PlatformClient::RequestHandler;
    using RequestStatus = PlatformClient::RequestStatus;
    using HandlerPointer = PlatformClient::HandlerPointer;
    using TrackHandlerPointer = PlatformClient::TrackHandlerPointer;
    using ServiceClientFactory = PlatformClient::ServiceClientFactory;

    DreltPlatformClient() = delete;

    // Makes a platform client on the process's events and makes it the current one for its life.
    // Only one is installed at a time: a second one while another lives is refused with
    // std::logic_error.
    class Installed {
    public:
        Installed();
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

        PlatformClient& Client() const { return *_client; }

    private:
        std::unique_ptr<PlatformClient> _client;
    };

    // The current client; none between the end of one Installed and the next.
    static PlatformClient* Current();

    static void SetServer(std::string hostName, std::filesystem::path caFile = {});
    static std::string EndPoint();
    static std::shared_ptr<TKClient::ServiceClient> CreateHttpServiceClient(const std::string& endPoint,
                                                                            bool debugMode);
    static void Initialize(EnvironmentMode env, bool debugMode);
    static void Initialize(EnvironmentMode env, bool debugMode, ServiceClientFactory factory, engine::Clock& clock);
    static void OpenTransport();
    static void Login(const TKClient::LoginRequest& request);
    // Without a current client the events stay in `analyticsEvents` and no batch is returned.
    static std::vector<TrackHandlerPointer> TrackAnalyticsEvent(std::vector<TKClient::AnalyticsEvent>& analyticsEvents);
    static void GetTokenBalances(const std::string& walletAddress, const std::string& nftId);
    static void GetRewardingWindow(const std::string& nftId);
    static void Close();

    static std::chrono::system_clock::time_point ServerTime();
    static bool Initialized();
    static void SetInitialized(bool initialized);
    static std::optional<TKClient::LoginResponse> LoginResponse();
    static void SetLoginResponse(TKClient::LoginResponse response);
    static std::string SessionId();
    static engine::Clock& TimeSource();

    static void OnOpenTransportCompleted(bool success);
    static void OnLoginRequestCompleted(RequestStatus status);
    // Raise the process's result events, with or without a current client.
    static void OnTokenBalanceRequestCompleted(const std::string& nftId, const std::optional<std::string>& zotBalance,
                                               RequestStatus status);
    static void OnRewardingWindowRequestCompleted(const std::string& nftId, std::int64_t rewardingWindow,
                                                  RequestStatus status);

    // The process's events, which every installed client raises.
    static RequestHandlers::RequestEvents& Events();
    static engine::Event<bool>& OpenTransportCompletedEvent;
    static engine::Event<>& LoginSuccessfulEvent;
    static engine::Event<RequestStatus>& LoginFailedEvent;
    static engine::Event<const std::string&, const std::optional<std::string>&, RequestStatus>&
        TokenBalanceRequestResulted;
    static engine::Event<const std::string&, std::int64_t, RequestStatus>& RewardingWindowRequestResulted;
    static engine::Event<const HandlerPointer&>& RequestSucceededEvent;
    static engine::Event<const HandlerPointer&>& RequestFailedEvent;
};

}  // namespace Drelt::Platform
