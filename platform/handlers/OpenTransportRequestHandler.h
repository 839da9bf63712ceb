#pragma once

#include "platform/handlers/RequestHandler.h"

namespace Drelt::Platform::RequestHandlers {

// Opens the service client's transport; its success marks the platform client initialised.
class OpenTransportRequestHandler final : public RequestHandler {
public:
    explicit OpenTransportRequestHandler(RequestContext& context);

    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    void MakeCall(engine::CancellationToken token) override;
    void LogServiceError(const TKClient::ServiceError& error) override;
    void LogFailure(const std::exception& error) override;
};

}  // namespace Drelt::Platform::RequestHandlers
