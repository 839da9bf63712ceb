/*
 * Starts a local chain, an NFT host and the SDK for each test, and records the data controller's
 * events in plain lists that tests compare. Servers come up first, then the settings that point to
 * them, then the subscriptions, and the app last, so that startup already finds its addresses and
 * its events are heard.
 */
#include "tests/sdk/wallet/WalletDataFixture.h"

#include "engine/platform/Settings.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixDataController.h"

namespace wallettest {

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

    // Counts calls from other threads and does not fail on the spot, so each test decides when to
    // check the total.
    const auto onMainThread = [this] {
        if (std::this_thread::get_id() != mainThread) ++raisedOffMainThread;
    };
    TarvixDataController::AllNftDatasUpdateCompleted.Subscribe(
        [this, onMainThread](const std::vector<std::shared_ptr<NftData>>& nfts) {
            onMainThread();
            // Copies the list but shares the NFT objects, so a later change to an NFT also shows
            // in refreshes recorded earlier.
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

    StartApp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-started SDK.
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
    return settled.Run(done, maxFrames);
}

bool WalletDataFixture::RunUntilRefreshes(std::size_t count) {
    // Counts refreshes since the start of the test: to wait for a second one, pass 2.
    return RunSettled([&] { return completedRefreshes.size() >= count; });
}

}  // namespace wallettest
