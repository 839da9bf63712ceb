#include "tests/sdk/wallet/WalletDataFixture.h"

#include <chrono>

#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixDataController.h"

namespace wallettest {

using Drelt::Platform::DreltPlatformClient;
using Tarvix::NftData;
using Tarvix::TarvixDataController;

void WalletDataFixture::SetUp() {
    SdkStartupFixture::SetUp();
    chain.Start();
    devworld::NftHostOptions hostOptions;
    hostOptions.dataDirectory = hostData.Path();
    host = std::make_unique<devworld::NftHost>(hostOptions);
    host->Start();
    engine::Settings::Set("evm.rpc_urls", chain.EndpointUrlList());
    engine::Settings::Set("evm.contract_address", chain.ContractAddress());

    const auto onMainThread = [this] {
        if (std::this_thread::get_id() != mainThread) ++raisedOffMainThread;
    };
    TarvixDataController::AllNftDatasUpdateCompleted.Subscribe(
        [this, onMainThread](const std::vector<std::shared_ptr<NftData>>& nfts) {
            onMainThread();
            completedRefreshes.push_back(nfts);
            order.push_back("completed");
        });
    TarvixDataController::SelectedNftGone.Subscribe([this, onMainThread] {
        onMainThread();
        order.push_back("gone");
    });
    TarvixDataController::NftDataUpdated.Subscribe([this, onMainThread](const std::shared_ptr<NftData>& nft) {
        onMainThread();
        updatedNftIds.push_back(nft->NftId);
    });
    TarvixDataController::RewardsForLevelReceived.Subscribe(
        [this, onMainThread](const std::string& current, const std::string& earned) {
            onMainThread();
            rewards.emplace_back(current, earned);
        });

    DreltPlatformClient::TokenBalanceRequestResulted.Subscribe(
        [this](const std::string&, const std::optional<std::string>&, auto) { ++platformAnswers; });
    DreltPlatformClient::RewardingWindowRequestResulted.Subscribe(
        [this](const std::string&, std::int64_t, auto) { ++platformAnswers; });

    StartApp();
    ASSERT_TRUE(RunUntil([] { return Tarvix::TarvixController::IsSdkInitialized(); }));
}

std::shared_ptr<NftData> WalletDataFixture::Nft(const std::string& id, const std::string& balance) {
    auto nft = std::make_shared<NftData>();
    nft->NftId = id;
    nft->OwnerAddress = "0x00000000000000000000000000000000000000b2";
    nft->NftBalance = balance;
    return nft;
}

bool WalletDataFixture::RunSettled(const std::function<bool()>& done, int maxFrames) {
    const auto requestsSent = [this] {
        return log.Count("TokenBalanceRequestHandler is ready to be sent") +
               log.Count("RewardingWindowRequestHandler is ready to be sent");
    };
    for (int frame = 0; frame < maxFrames; ++frame) {
        loop.RunFrames(1, FrameSeconds);
        if (!WaitFor([&] { return static_cast<std::size_t>(platformAnswers.load()) >= requestsSent(); })) {
            return false;
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool WalletDataFixture::RunUntilRefreshes(std::size_t count) {
    return RunSettled([&] { return completedRefreshes.size() >= count; });
}

}  // namespace wallettest
