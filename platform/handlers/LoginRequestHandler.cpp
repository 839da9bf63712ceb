#include "platform/handlers/LoginRequestHandler.h"

#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/client/DreltPlatformUtils.h"
#include "platform/rpc/RecordText.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

std::atomic<bool> LoginRequestHandler::waitingForLogin{false};

LoginRequestHandler::LoginRequestHandler(TKClient::LoginRequest request)
    : RequestHandler("LoginRequestHandler"), _request(std::move(request)) {}

void LoginRequestHandler::SendRequest() {
    bool expected = false;
    if (!waitingForLogin.compare_exchange_strong(expected, true)) {
        engine::Log::Info("[LOGIN] Another login attempt in progress, skipping.");
        return;
    }
    engine::Log::Info("[LOGIN] Attempting Login.");
    RunAttempt();
    waitingForLogin.store(false);
    OnRequestCompletedCallback(Status());
}

void LoginRequestHandler::MakeCall(engine::CancellationToken token) {
    const DreltPlatformClient::ServiceCall call(token);
    TKClient::LoginResponse response = call.Client().login(_request, call.Token());
    // Tokens and the session id stay out of the log.
    const std::string line = "[LOGIN] Login Succeeded. User id: " + response.tkUserID +
                             ", new user: " + (response.newUser ? "True" : "False");
    // Stored before the success status, so the completion handling reads the new session.
    DreltPlatformClient::SetLoginResponse(std::move(response));
    engine::Log::Info(line);
    SetRequestStatus(RequestStatus::SuccessCompleted);
}

void LoginRequestHandler::LogServiceError(const TKClient::ServiceError& error) {
    engine::Log::Error("[LOGIN] Login Failed with FarglideError: " + TKClient::ToString(error));
}

void LoginRequestHandler::LogFailure(const std::exception& error) {
    engine::Log::Error("[LOGIN] Login Failed with unknown error. Exception: " + DreltPlatformUtils::ErrorText(error));
}

void LoginRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    DreltPlatformClient::OnLoginRequestCompleted(status);
}

}  // namespace Drelt::Platform::RequestHandlers
