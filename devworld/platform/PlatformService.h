#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "devworld/platform/NftTable.h"
#include "devworld/platform/PlatformStore.h"
#include "devworld/platform/SessionTable.h"
#include "platform/rpc/Service.h"

namespace devworld {

// The platform's four methods, served to the generated processor. Declared failures are thrown
// as ServiceError; anything else a method throws becomes an Exception reply.
class PlatformService final : public Drelt::Platform::TKClient::Generated::ServiceIf {
public:
    PlatformService(std::string apiKey, std::chrono::milliseconds serverTimeOffset, PlatformStore& store,
                    SessionTable& sessions, NftTable& nfts);

    void login(Drelt::Platform::TKClient::LoginResponse& response,
               const Drelt::Platform::TKClient::LoginRequest& request) override;
    bool trackEvents(const std::string& sessionID,
                     const std::vector<Drelt::Platform::TKClient::AnalyticsEvent>& events) override;
    void getTokenBalance(Drelt::Platform::TKClient::TokenBalance& balance, const std::string& sessionID,
                         const std::string& walletAddr, const std::string& nftID) override;
    void getRewardingWindow(Drelt::Platform::TKClient::RewardingWindow& window, const std::string& sessionID,
                            const std::string& nftID) override;

private:
    // The user of a live session; InvalidSession otherwise.
    std::string RequireSession(const std::string& method, const std::string& sessionId) const;
    std::string ReturningUser(const Drelt::Platform::TKClient::LoginRequest& request) const;

    const std::string _apiKey;
    const std::chrono::milliseconds _serverTimeOffset;
    PlatformStore& _store;
    SessionTable& _sessions;
    NftTable& _nfts;
};

}  // namespace devworld
