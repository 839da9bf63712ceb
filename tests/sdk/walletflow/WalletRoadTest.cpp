#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devworld/chain/DemoNfts.h"
#include "devworld/nfthost/NftHost.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/wallet/TarvixDataController.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/sdk/core/SettledFrames.h"
#include "tests/sdk/walletflow/WalletFlowFixture.h"

namespace walletflowtest {
namespace {

using namespace std::chrono_literals;
using Tarvix::NftData;
using Tarvix::TarvixDataController;

// The whole road of a wallet connection through the devworld: the wallet app approves the link the
// SDK opens, the chain names the wallet's NFTs, the NFT host serves them, the player selects one,
// completes a level, and the platform server credits the NFT.
class WalletRoadTest : public WalletFlowFixture {
protected:
    void SetUp() override {
        WalletFlowFixture::SetUp();
        host = std::make_unique<devworld::NftHost>(devworld::NftHostOptions{hostData.Path(), 0});
        host->Start();
        devworld::DemoNfts::Seed(chain.Contract(), *host, std::chrono::system_clock::now(), Account);
        for (const auto& id : devworld::DemoNfts::TokenIds()) {
            server->SeedNft({id, "10", 2h});
        }
        TarvixDataController::AllNftDatasUpdateCompleted.Subscribe(
            [this](const std::vector<std::shared_ptr<NftData>>& nfts) { refreshes.push_back(nfts); });
        TarvixDataController::RewardsForLevelReceived.Subscribe(
            [this](const std::string& current, const std::string& earned) { rewards.emplace_back(current, earned); });
    }

    bool RunSettled(const std::function<bool()>& done) { return settled.Run(done, 4000); }

    TempFolder hostData;
    std::unique_ptr<devworld::NftHost> host;
    std::vector<std::vector<std::shared_ptr<NftData>>> refreshes;
    std::vector<std::pair<std::string, std::string>> rewards;
    sdktest::SettledFrames settled{loop, log, FrameSeconds};
};

TEST_F(WalletRoadTest, TheWalletsNftIsFoundSelectedAndEarnsTokensForACompletedLevel) {
    UseWallet();
    StartSdk();

    Root().OpenDeepLink();
    ASSERT_TRUE(RunSettled([&] { return !refreshes.empty(); }));
    ASSERT_EQ(refreshes[0].size(), 2u) << "the token inside the gameplay lock is left out";
    const std::shared_ptr<NftData> nft = refreshes[0][0];
    EXPECT_EQ(nft->NftId, "12");
    EXPECT_EQ(nft->OwnerAddress, Account);
    EXPECT_EQ(nft->NftBalance, "10");
    EXPECT_NE(nft->NftTexture, nullptr);

    Root().OnNftSelected(nft);
    EXPECT_EQ(TarvixDataController::GetSelectedNftId(), "12");
    Tarvix::TarvixEvent::OnLevelCompleted(1, 500);
    ASSERT_TRUE(RunSettled([&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::string>>{{"12.25", "2.25"}}));
}

}  // namespace
}  // namespace walletflowtest
