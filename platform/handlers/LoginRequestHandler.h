#pragma once

#include "platform/handlers/RequestHandler.h"

namespace Drelt::Platform::RequestHandlers {

// Logs the device in; the reply becomes the platform client's login response. Only one login call
// of its context runs at a time: an attempt started while another is in flight is skipped.
class LoginRequestHandler final : public RequestHandler {
public:
    LoginRequestHandler(RequestContext& context, TKClient::LoginRequest request);

    void SendRequest() override;
    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    void MakeCall(engine::CancellationToken token) override;
    void LogServiceError(const TKClient::ServiceError& error) override;
    void LogFailure(const std::exception& error) override;

private:
    const TKClient::LoginRequest _request;
};

}  // namespace Drelt::Platform::RequestHandlers
