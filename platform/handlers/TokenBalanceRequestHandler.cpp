/*
 * Reads the token balance of one wallet and NFT under the current session and reports it through
 * the context's events. MakeCall stores the reply, and OnRequestCompletedCallback later turns it
 * into an optional balance, so subscribers get one event for either outcome.
 */
#include "platform/handlers/TokenBalanceRequestHandler.h"

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/handlers/RequestEvents.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

TokenBalanceRequestHandler::TokenBalanceRequestHandler(RequestContext& context, std::string walletAddress,
                                                       std::string nftId)
    : RequestHandler(context, "TokenBalanceRequestHandler"),
      _walletAddress(std::move(walletAddress)),
      _nftId(std::move(nftId)) {}

void TokenBalanceRequestHandler::MakeCall(engine::CancellationToken token) {
    // Copied before the service call begins, so the context is not asked for it while the call is
    // held.
    const std::string sessionId = Context().SessionId();
    {
        // Scoped so that the client is free for other calls before the result is logged and the
        // status set.
        const ServiceCall call(Context(), token);
        _tokenBalance = call.Client().getTokenBalance(sessionId, _walletAddress, _nftId, call.Token());
    }
    engine::Log::Info("Reading Token Balances Succeeded. ZOT balance:" + _tokenBalance->tokens +
                      ", nft id:" + _tokenBalance->nftID);
    SetRequestStatus(RequestStatus::SuccessCompleted);
}

void TokenBalanceRequestHandler::LogServiceError(const TKClient::ServiceError& error) {
    engine::Log::Error("TokenBalanceRequestHandler Failed with farglide error: " + error.msg + " - " +
                       TKClient::to_string(error.code));
}

void TokenBalanceRequestHandler::LogFailure(const std::exception& error) {
    engine::Log::Error("TokenBalanceRequestHandler Failed with unknown error. Exception: " +
                       DreltPlatformUtils::ErrorText(error));
}

void TokenBalanceRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    // A reply kept from an earlier successful attempt does not count when this attempt failed,
    // hence the test of both.
    if (status == RequestStatus::SuccessCompleted && _tokenBalance) {
        // __isset.tokens tells whether the reply carried the field. Without it subscribers get
        // SuccessCompleted with no balance, which keeps a missing amount apart from a balance of
        // "0".
        const std::optional<std::string> balance =
            _tokenBalance->__isset.tokens ? std::optional(_tokenBalance->tokens) : std::nullopt;
        RaiseFromLoop(Context().Events().tokenBalanceResulted, "TokenBalanceRequestResulted", _tokenBalance->nftID,
                      balance, status);
    } else {
        // Reports the requested id, so subscribers can match the failure to the NFT they asked
        // about.
        RaiseFromLoop(Context().Events().tokenBalanceResulted, "TokenBalanceRequestResulted", _nftId, std::nullopt,
                      status);
    }
}

}  // namespace Drelt::Platform::RequestHandlers
