#pragma once

#include <optional>
#include <string>

#include "platform/handlers/RequestHandler.h"

namespace Drelt::Platform::RequestHandlers {

// Asks how many seconds remain of an NFT's rewarding window.
class RewardingWindowRequestHandler final : public RequestHandler {
public:
    RewardingWindowRequestHandler(RequestContext& context, std::string nftId);

    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    void MakeCall(engine::CancellationToken token) override;
    void LogServiceError(const TKClient::ServiceError& error) override;
    void LogFailure(const std::exception& error) override;

private:
    const std::string _nftId;
    std::optional<TKClient::RewardingWindow> _rewardingWindow;  // none until a call succeeds
};

}  // namespace Drelt::Platform::RequestHandlers
