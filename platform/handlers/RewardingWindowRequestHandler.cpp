#include "platform/handlers/RewardingWindowRequestHandler.h"

#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/client/DreltPlatformUtils.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

RewardingWindowRequestHandler::RewardingWindowRequestHandler(std::string nftId)
    : RequestHandler("RewardingWindowRequestHandler"), _nftId(std::move(nftId)) {}

void RewardingWindowRequestHandler::MakeCall(engine::CancellationToken token) {
    const std::string sessionId = DreltPlatformClient::SessionId();
    {
        const DreltPlatformClient::ServiceCall call(token);
        _rewardingWindow = call.Client().getRewardingWindow(sessionId, _nftId, call.Token());
    }
    engine::Log::Info("RewardingWindowRequestHandler Succeeded. Remaining time:" +
                      std::to_string(_rewardingWindow->secs) + " for nft id:" + _rewardingWindow->nftID);
    SetRequestStatus(RequestStatus::SuccessCompleted);
}

void RewardingWindowRequestHandler::LogServiceError(const TKClient::ServiceError& error) {
    engine::Log::Error("RewardingWindowRequestHandler Failed with farglide error: " + error.msg + " - " +
                       TKClient::to_string(error.code));
}

void RewardingWindowRequestHandler::LogFailure(const std::exception& error) {
    engine::Log::Error("RewardingWindowRequestHandler Failed with unknown error. Exception: " +
                       DreltPlatformUtils::ErrorText(error));
}

void RewardingWindowRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    if (status == RequestStatus::SuccessCompleted && _rewardingWindow) {
        DreltPlatformClient::OnRewardingWindowRequestCompleted(_rewardingWindow->nftID, _rewardingWindow->secs, status);
    } else {
        DreltPlatformClient::OnRewardingWindowRequestCompleted(_nftId, 0, status);
    }
}

}  // namespace Drelt::Platform::RequestHandlers
