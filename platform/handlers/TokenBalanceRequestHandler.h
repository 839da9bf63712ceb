#pragma once

#include <optional>
#include <string>

#include "platform/handlers/RequestHandler.h"

namespace Drelt::Platform::RequestHandlers {

// Asks for the ZOT balance an NFT earned for a wallet.
class TokenBalanceRequestHandler final : public RequestHandler {
public:
    TokenBalanceRequestHandler(RequestContext& context, std::string walletAddress, std::string nftId);

    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    void MakeCall(engine::CancellationToken token) override;
    void LogServiceError(const TKClient::ServiceError& error) override;
    void LogFailure(const std::exception& error) override;

private:
    const std::string _walletAddress;
    const std::string _nftId;
    std::optional<TKClient::TokenBalance> _tokenBalance;  // none until a call succeeds
};

}  // namespace Drelt::Platform::RequestHandlers
