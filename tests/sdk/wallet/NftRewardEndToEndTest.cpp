/*
 * Follows one demo wallet from connection to list refresh, selection, completed level, credited
 * reward and the second refresh that shows the new balance. The tokens are seeded on the chain and
 * the NFT host, the balances and reward windows on the platform server, all before the connection
 * is raised. Each later step waits for the result of the one before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "devworld/chain/DemoNfts.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/wallet/TarvixDataController.h"
#include "tests/sdk/wallet/WalletDataFixture.h"

namespace wallettest {
namespace {

using namespace std::chrono_literals;
using devworld::DemoNfts;
using Tarvix::TarvixController;
using Tarvix::TarvixDataController;

using NftRewardEndToEndTest = WalletDataFixture;

TEST_F(NftRewardEndToEndTest, AConnectedWalletsNftIsFoundSelectedAndRewardedForALevel) {
    DemoNfts::Seed(chain.Contract(), *host, std::chrono::system_clock::now());
    // Two hours and 30 s are 120.5 minutes, expected below as a RemainingRewardWindow of 120.
    for (const auto& id : DemoNfts::TokenIds()) server->SeedNft({id, "10", 2h + 30s});
    auto& walletData = TarvixController::GetWalletData();
    walletData.WalletAddress = DemoNfts::kWalletAddress;
    walletData.ConnectedChainId = TarvixController::POLYGON_CHAIN_ID;

    TarvixController::Connected(true);
    ASSERT_TRUE(RunUntilRefreshes(1));

    EXPECT_EQ(TarvixDataController::GetWalletAddress(), DemoNfts::kWalletAddress);
    const auto found = completedRefreshes[0];
    ASSERT_EQ(found.size(), 2u) << "the locked token is left out";
    EXPECT_EQ(found[0]->NftId, "12");
    EXPECT_EQ(found[1]->NftId, "7");
    for (const auto& nft : found) {
        SCOPED_TRACE(nft->NftId);
        EXPECT_NE(nft->NftTexture, nullptr);
        EXPECT_EQ(nft->OwnerAddress, DemoNfts::kWalletAddress);
        EXPECT_EQ(nft->NftBalance, "10");
        EXPECT_EQ(nft->RemainingRewardWindow, 120);
        EXPECT_TRUE(nft->Rewardable);
    }

    // The selection has to be in place before the level is completed, since the reward goes to the
    // selected NFT.
    walletData.SetSelectedNftData(found[0]);
    EXPECT_EQ(TarvixDataController::GetSelectedNftId(), "12");
    // The platform credits the selected NFT for the completed level it receives: 10 + 2.25.
    Tarvix::TarvixEvent::OnLevelCompleted(1, 500);
    ASSERT_TRUE(RunSettled([&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::string>>{{"12.25", "2.25"}}));

    // The reward brings a fresh list, with the earned balance.
    ASSERT_TRUE(RunUntilRefreshes(2));
    ASSERT_EQ(completedRefreshes[1].size(), 2u);
    EXPECT_EQ(completedRefreshes[1][0]->NftBalance, "12.25");
    // The whole sequence is compared, so a third completion or an entry of another kind would fail
    // here too.
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "completed"}));
    EXPECT_EQ(raisedOffMainThread, 0);
}

}  // namespace
}  // namespace wallettest
