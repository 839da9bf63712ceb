/*
 * Opens the transport as a request and turns the outcome into the platform client's initialised
 * state. The inherited SendRequest runs MakeCall under the timeout, then passes the final status
 * to OnRequestCompletedCallback, which reduces it to success or failure for the context.
 */
#include "platform/handlers/OpenTransportRequestHandler.h"

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/rpc/RecordText.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

OpenTransportRequestHandler::OpenTransportRequestHandler(RequestContext& context)
    : RequestHandler(context, "OpenTransportRequestHandler") {}

void OpenTransportRequestHandler::MakeCall(engine::CancellationToken token) {
    const ServiceCall call(Context(), token);
    call.Client().OpenTransport(call.Token());
    engine::Log::Info("Open Transport Request Success");
    SetRequestStatus(RequestStatus::SuccessCompleted);
}

void OpenTransportRequestHandler::LogServiceError(const TKClient::ServiceError& error) {
    engine::Log::Error("Open Transport Request Failed with " + TKClient::ToString(error) + ".");
}

void OpenTransportRequestHandler::LogFailure(const std::exception& error) {
    engine::Log::Error("Open Transport Request Failed. Exception:" + DreltPlatformUtils::ErrorText(error));
}

void OpenTransportRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    // Each status other than SuccessCompleted counts as failure; the context is told false without
    // the reason.
    const bool success = status == RequestStatus::SuccessCompleted;
    if (success) {
        engine::Log::Info("Platform Core Initialized");
        // Set before OnOpenTransportCompleted, so whatever that starts already finds the client
        // initialised. A failed attempt leaves the flag as it was and does not clear it.
        Context().SetInitialized(true);
    } else {
        engine::Log::Error("Platform Core Initialization failed.");
    }
    engine::Log::Info(std::string("OnRequestCompletedCallback is called with ") + (success ? "True" : "False"));
    Context().OnOpenTransportCompleted(success);
}

}  // namespace Drelt::Platform::RequestHandlers
