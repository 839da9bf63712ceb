#include "sdk/core/TKPlatformController.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/handlers/LoginRequestHandler.h"
#include "platform/handlers/RequestHandler.h"
#include "sdk/core/DreltAnalytic.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixConfigs.h"
#include "sdk/core/TarvixVersion.h"
#include "sdk/core/UserLoginData.h"
#include "services/device/AdvertisingIdentifier.h"

namespace Tarvix {

namespace {

using Drelt::Platform::DreltPlatformClient;
using RequestStatus = DreltPlatformClient::RequestStatus;
namespace TKClient = Drelt::Platform::TKClient;

constexpr const char* kSelfQaTag = "TarvixSelfQA";
constexpr std::int32_t kMaxLoginAttempts = 6;
// Refusals of the kept identity in a row after which the device registers as a new user.
constexpr int kRefusalsBeforeRegistering = 3;

std::atomic<bool> loggedIn{false};
std::atomic<std::int32_t> loginAttempts{0};
// Whether the login in progress carries the identity of an earlier login.
std::atomic<bool> keptIdentitySent{false};
std::atomic<int> keptIdentityRefusals{0};

// The platform client's close after the SDK was torn down, off the main thread. First used once
// the client's state exists, so at the end of the process it is joined while that state still
// does.
struct Closing {
    std::mutex mutex;
    std::jthread thread;
};

Closing& TheClosing() {
    static Closing closing;
    return closing;
}

// The advertising identifier may arrive on any thread; the login reads it on the main thread.
std::mutex idfaMutex;
std::optional<std::string> idfa;

std::optional<std::string> Idfa() {
    std::lock_guard lock(idfaMutex);
    return idfa;
}

void OnOpenTransportCompletedEvent(bool success) {
    TKLogger::Log(success ? "Transport status:True" : "Transport status:False");
    if (!success) {
        TKPlatformController::OpenTransport();
        return;
    }
    MainThreadDispatcher::AddMainThreadCallback(TKPlatformController::Login, TKPlatformController::LoginDelayTimer(),
                                                false);
}

// Main thread, the frame after the login reply arrived.
void SaveLogin() {
    const auto response = DreltPlatformClient::LoginResponse();
    bool saved = true;
    if (response) {
        if (!response->authToken.empty()) saved = UserLoginData::SetAuthToken(response->authToken) && saved;
        if (!response->tkUserID.empty()) saved = UserLoginData::SetTkUserId(response->tkUserID) && saved;
        if (!response->deviceToken.empty()) saved = UserLoginData::SetDeviceToken(response->deviceToken) && saved;
    }
    if (!saved) {
        TKLogger::LogError("[LOGIN] The login credentials could not be saved; the next run logs in as a new user");
    }
    TKLogger::Log([&] {
        const std::int64_t serverTime = response ? response->serverTime : 0;
        return "[LOGIN] Login successful. User Id:" + UserLoginData::TkUserId() +
               ", server time:" + Extensions::ToUtcText(Extensions::ToDateTime(serverTime));
    });
    keptIdentityRefusals = 0;
    loggedIn = true;
    TKPlatformController::DreltPlatformLoggedIn.Raise();
}

void OnLoginSuccessful() { MainThreadDispatcher::AddMainThreadCallback(SaveLogin, 0.0f, false); }

void OnLoginFailed(RequestStatus) {
    TKPlatformController::SetLoginAttempts(TKPlatformController::LoginAttempts() + 1);
    TKLogger::Log("Login Failed");
    loggedIn = false;
    MainThreadDispatcher::AddMainThreadCallback(TKPlatformController::Login, TKPlatformController::LoginDelayTimer(),
                                                false);
}

// A damaged credential file, a garbage user id or a server that forgot the user make every
// login with the kept identity fail as invalid credentials; the login after a few such refusals
// registers afresh.
void CountRefusalOfKeptIdentity(const DreltPlatformClient::HandlerPointer& login) {
    if (keptIdentitySent && login->ServiceErrorCode() == TKClient::ErrorCode::InvalidCredentials) {
        ++keptIdentityRefusals;
    }
}

void OnRequestFailedEvent(const DreltPlatformClient::HandlerPointer& handler) {
    if (dynamic_cast<const Drelt::Platform::RequestHandlers::LoginRequestHandler*>(handler.get()) != nullptr) {
        // A failed login is tried again by OnLoginFailed, whatever its status.
        CountRefusalOfKeptIdentity(handler);
        return;
    }
    const RequestStatus status = handler->Status();
    if (status != RequestStatus::FailedSessionExpired) {
        return;
    }
    TKLogger::LogError([&] {
        return "Request:" + handler->ToString() + ":status:" +
               std::string(Drelt::Platform::RequestHandlers::RequestHandler::StatusName(status)) + "\nTrying To Re-Login";
    });
    TKPlatformController::OpenTransport();
}

// One subscription per OpenTransport call, ended by the completion it handles.
void SubscribeToNextTransportCompletion() {
    DreltPlatformClient::OpenTransportCompletedEvent.SubscribeOnce(&OnOpenTransportCompletedEvent);
}

// The next login's two outcomes: whichever comes first is handled, and both subscriptions end.
class LoginOutcomeWatch {
public:
    static void Start() {
        auto watch = std::make_shared<LoginOutcomeWatch>();
        // An outcome on another thread waits until both subscriptions are held.
        std::lock_guard lock(watch->_mutex);
        watch->_succeeded = DreltPlatformClient::LoginSuccessfulEvent.SubscribeScoped([watch] {
            if (watch->Claim()) OnLoginSuccessful();
        });
        watch->_failed = DreltPlatformClient::LoginFailedEvent.SubscribeScoped([watch](RequestStatus status) {
            if (watch->Claim()) OnLoginFailed(status);
        });
    }

private:
    // True for the first outcome only; it ends both subscriptions.
    bool Claim() {
        std::lock_guard lock(_mutex);
        if (!_succeeded.Active()) {
            return false;
        }
        _succeeded.Reset();
        _failed.Reset();
        return true;
    }

    std::mutex _mutex;
    engine::Subscription _succeeded;
    engine::Subscription _failed;
};

}  // namespace

engine::Event<> TKPlatformController::DreltPlatformLoggedIn;

bool TKPlatformController::LoggedIn() { return loggedIn.load(); }

std::int32_t TKPlatformController::LoginAttempts() { return loginAttempts.load(); }

void TKPlatformController::SetLoginAttempts(std::int32_t value) {
    loginAttempts.store(value > kMaxLoginAttempts ? 0 : value);
}

float TKPlatformController::LoginDelayTimer() {
    return std::min(std::max(std::exp2(static_cast<float>(LoginAttempts())), 0.0f), 64.0f);
}

void TKPlatformController::Init() { StartInitializing(); }

void TKPlatformController::StartInitializing() {
    TKLogger::Log("Initializing Drelt Platform");
    services::AdvertisingIdentifier::Request(OnAdvertisingIdentifierResponse);
    // Kept for the rest of the process; a second start must not log in twice per expired session.
    static std::once_flag watchingRequests;
    std::call_once(watchingRequests, [] { DreltPlatformClient::RequestFailedEvent.Subscribe(OnRequestFailedEvent); });
    DreltPlatformClient::SetServer(engine::Settings::GetString("platform.host_name"),
                                   engine::Settings::GetString("platform.ca_file"));
    // A client still closing from an earlier tear-down would close the new one.
    AwaitDisposed();
    DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, false);
    OpenTransport();
}

void TKPlatformController::OpenTransport() {
    loggedIn = false;
    SubscribeToNextTransportCompletion();
    DreltPlatformClient::OpenTransport();
}

void TKPlatformController::Login() {
    const auto config = TarvixConfigs::GetCurrentConfig();
    if (config->TKApiKey.empty()) {
        TKLogger::LogError(kSelfQaTag, "TK Api Key is null or empty. Please login and fetch your configs and try again");
        return;
    }
    TKLogger::Log(kSelfQaTag, [&] { return "app name:" + config->Name; });
    if (keptIdentityRefusals >= kRefusalsBeforeRegistering) {
        keptIdentityRefusals = 0;
        if (UserLoginData::ForgetIdentity()) {
            engine::Log::Warning("[LOGIN] The platform refused the kept login " +
                                 std::to_string(kRefusalsBeforeRegistering) +
                                 " times in a row; this device registers as a new user");
        }
    }
    const std::string tkUserId = UserLoginData::TkUserId();
    TKLogger::Log([&] { return "User Id:" + tkUserId + ", app id:" + config->StoreId() + ", app name:" + config->Name; });

    TKClient::LoginRequest request;
    request.__set_apiKey(config->TKApiKey);
    request.__set_authToken(UserLoginData::AuthToken());
    request.__set_deviceToken(UserLoginData::DeviceToken());
    request.__set_tkUserID(tkUserId);
    keptIdentitySent = !request.tkUserID.empty() || !request.authToken.empty() || !request.deviceToken.empty();

    TKClient::SessionProperties properties;
    properties.__set_sdkVersion(std::string(TarvixVersion::TARVIX_VERSION));
    properties.__set_build(TarvixConfigs::GetBuildVersionCode());
    properties.__set_installTime(TarvixConfigs::GetInstallationTime());
    if (const auto advertisingId = Idfa()) {
        properties.__set_idfa(*advertisingId);
    }
    properties.__set_deviceModel(engine::Application::DeviceModel());
    properties.__set_osVersion(engine::Application::OperatingSystem());
    properties.__set_bundleID(engine::Application::PackageIdentifier());
    properties.__set_appVersion(engine::Application::Version());
    properties.__set_os(TKClient::OS::Android);
    request.__set_properties(properties);

    LoginOutcomeWatch::Start();
    TKLogger::Log("Trying To Login");
    DreltPlatformClient::Login(request);
}

void TKPlatformController::Dispose() {
    Closing& closing = TheClosing();
    std::lock_guard lock(closing.mutex);
    if (closing.thread.joinable()) closing.thread.join();
    closing.thread = std::jthread([] {
        DreltAnalytic::AwaitUnansweredBatches();
        DreltPlatformClient::Close();
    });
}

bool TKPlatformController::AwaitDisposed() {
    Closing& closing = TheClosing();
    std::lock_guard lock(closing.mutex);
    if (!closing.thread.joinable()) return false;
    closing.thread.join();
    return true;
}

void TKPlatformController::OnAdvertisingIdentifierResponse(const std::string& advertisingId, bool,
                                                           const std::string&) {
    {
        std::lock_guard lock(idfaMutex);
        idfa = advertisingId;
    }
    TKLogger::Log([&] { return "IDFA:" + advertisingId; });
}

}  // namespace Tarvix
