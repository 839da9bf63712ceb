/*
 * Runs one login attempt behind the context's shared in-progress flag. SendRequest claims the
 * flag, RunAttempt drives MakeCall and turns what it throws into a status, and the flag is
 * released before the context hears the result. A successful reply is moved into the context; the
 * handler itself keeps only the request.
 */
#include "platform/handlers/LoginRequestHandler.h"

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/rpc/RecordText.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

LoginRequestHandler::LoginRequestHandler(RequestContext& context, TKClient::LoginRequest request)
    : RequestHandler(context, "LoginRequestHandler"), _request(std::move(request)) {}

void LoginRequestHandler::SendRequest() {
    bool expected = false;
    // The exchange tests and sets the flag in one step, so of two concurrent callers only one goes
    // on. The other returns with its status unchanged and without a completion report.
    if (!Context().LoginInProgress().compare_exchange_strong(expected, true)) {
        engine::Log::Info("[LOGIN] Another login attempt in progress, skipping.");
        return;
    }
    engine::Log::Info("[LOGIN] Attempting Login.");
    RunAttempt();
    // Cleared before the report, so a new login started by the completion handling is not skipped.
    Context().LoginInProgress().store(false);
    OnRequestCompletedCallback(Status());
}

void LoginRequestHandler::MakeCall(engine::CancellationToken token) {
    // Held to the end of the method, so the new session is stored before another call of the
    // context can begin.
    const ServiceCall call(Context(), token);
    TKClient::LoginResponse response = call.Client().login(_request, call.Token());
    // Tokens and the session id stay out of the log.
    const std::string line = "[LOGIN] Login Succeeded. User id: " + response.tkUserID +
                             ", new user: " + (response.newUser ? "True" : "False");
    // Stored before the success status, so the completion handling reads the new session.
    Context().SetLoginResponse(std::move(response));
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
    Context().OnLoginRequestCompleted(status);
}

}  // namespace Drelt::Platform::RequestHandlers
