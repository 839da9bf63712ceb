/*
 * Fetches the time left in an NFT's rewarding window and reports it through the context's events.
 * MakeCall keeps the reply in _rewardingWindow; OnRequestCompletedCallback, run once the attempt
 * is over, raises the same event for success and failure.
 */
#include "platform/handlers/RewardingWindowRequestHandler.h"

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/handlers/RequestEvents.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

RewardingWindowRequestHandler::RewardingWindowRequestHandler(RequestContext& context, std::string nftId)
    : RequestHandler(context, "RewardingWindowRequestHandler"), _nftId(std::move(nftId)) {}

void RewardingWindowRequestHandler::MakeCall(engine::CancellationToken token) {
    const std::string sessionId = Context().SessionId();
    {
        // The inner scope ends the service call before the log line and the status, so the next
        // waiting call can start.
        const ServiceCall call(Context(), token);
        // Assigned only when the call returns; a call that throws leaves an earlier attempt's
        // reply in place.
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
    // The status is tested as well because a handler sent twice may still hold its old reply:
    // after an answer of 120 seconds and then a failure, this reports 0, not 120.
    if (status == RequestStatus::SuccessCompleted && _rewardingWindow) {
        RaiseFromLoop(Context().Events().rewardingWindowResulted, "RewardingWindowRequestResulted",
                      _rewardingWindow->nftID, _rewardingWindow->secs, status);
    } else {
        // A successful answer can also be 0 seconds, so subscribers need the status to tell the
        // two apart. The id is the one asked for, as there is no current reply to take it from.
        RaiseFromLoop(Context().Events().rewardingWindowResulted, "RewardingWindowRequestResulted", _nftId,
                      std::int64_t{0}, status);
    }
}

}  // namespace Drelt::Platform::RequestHandlers
