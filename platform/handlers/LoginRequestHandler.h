#pragma once

#include <atomic>

#include "platform/handlers/RequestHandler.h"

namespace Drelt::Platform::RequestHandlers {

// Logs the device in; the reply becomes the platform client's login response. Only one login call
// runs at a time: an attempt started while another is in flight is skipped.
class LoginRequestHandler final : public RequestHandler {
public:
    explicit LoginRequestHandler(TKClient::LoginRequest request);

    // True while any login call is in progress.
    static std::atomic<bool> waitingForLogin;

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
