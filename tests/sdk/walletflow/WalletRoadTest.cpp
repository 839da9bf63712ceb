/*
 * Follows a wallet connection from the opened link to the tokens an NFT earns, and then what later
 * session updates do to it. The fixture adds an NFT host to the chain and platform server and
 * seeds all three with matching tokens. NFT refreshes and rewards arrive through SDK events and
 * are collected in vectors, which the tests wait on by running settled frames. The update tests
 * start from a connected wallet with NFT 12 selected and then switch its chain or account.
 */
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
using Tarvix::TarvixController;
using Tarvix::TarvixDataController;

// The whole road of a wallet connection through the devworld: the wallet app approves the link the
// SDK opens, the chain names the wallet's NFTs, the NFT host serves them, the player selects one,
// completes a level, and the platform server credits the NFT.
class WalletRoadTest : public WalletFlowFixture {
protected:
    // The base SetUp comes first because the seeding below uses the platform server as well as the
    // chain. The tokens are minted to Account, the address the tests expect the wallet to connect
    // with, and the platform server gets the same ids with a balance of 10.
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

    // The condition is asked again as the frames go by, so a lambda that counts its own calls
    // serves as a plain wait for a number of frames.
    bool RunSettled(const std::function<bool()>& done) { return settled.Run(done, 4000); }

    // Declared before the host, so the folder is destroyed after the host that serves from it.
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
    // Opening the link only starts the chain of approval, chain read and NFT download. The first
    // refresh is the sign that all of it is done, which is why the NFT's fields can be read
    // straight afterwards.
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
    // The seeded balance of 10 plus the 2.25 earned gives 12.25. The pair holds the new balance
    // first and the earned amount second.
    EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::string>>{{"12.25", "2.25"}}));
}

// Session updates, once the wallet's NFT 12 is found and selected.
class WalletUpdateTest : public WalletRoadTest {
protected:
    // Has to return void because it uses ASSERT_TRUE. The recorded events are cleared at the end,
    // so a test sees just those its own update raises, but the refreshes are kept and their count
    // starts at 1.
    void ConnectAndSelect() {
        UseWallet();
        StartSdk();
        Root().OpenDeepLink();
        ASSERT_TRUE(RunSettled([&] { return !refreshes.empty(); }));
        Root().OnNftSelected(refreshes[0][0]);
        raised.clear();
    }

    // Runs until the SDK has taken the wallet's next update, then a second more.
    bool TakeUpdate() {
        // Counting the lines already logged keeps the update from the connection itself from
        // passing for the new one.
        const std::size_t before = log.Count("Session Updated, chain id:");
        // The second lambda turns true on its eighth call, and 8 frames of 0.125 s are the extra
        // second. It leaves time for unwanted events or refreshes to appear before the caller
        // checks that there are none.
        return RunSettled([&] { return log.Count("Session Updated, chain id:") > before; }) &&
               RunSettled([&, frames = 0]() mutable { return ++frames == 8; });
    }

    static std::string SelectedNftId() { return TarvixController::GetWalletData().SelectedNftData()->NftId; }
};

TEST_F(WalletUpdateTest, AnUpdateThatRepeatsTheStateChangesNothingAndAnotherChainPausesTheRewardsUntilTheWalletIsBack) {
    ConnectAndSelect();
    ASSERT_TRUE(wallet->CurrentSession()->SwitchChain(TarvixController::POLYGON_CHAIN_ID));
    ASSERT_TRUE(TakeUpdate());
    EXPECT_TRUE(raised.empty()) << "no connected event, so no analytics event and no NFT refresh";
    EXPECT_EQ(refreshes.size(), 1u);
    // The chain names 3 tokens while the refresh lists 2, since the locked one is left out. Seeing
    // the line once means the repeated state did not start another read.
    EXPECT_EQ(log.Count(std::string("Wallet:") + Account + " Has 3 Amount Of NFTs"), 1u);
    EXPECT_EQ(SelectedNftId(), "12");

    ASSERT_TRUE(wallet->CurrentSession()->SwitchChain(1));
    ASSERT_TRUE(RunUntilRaised(std::string("not polygon ") + Account + " 1"));
    EXPECT_EQ(SelectedNftId(), "12") << "kept for the way back";
    // The 60 frames that follow last 7.5 s, so a reward for this level would have arrived by the
    // time the list is checked.
    Tarvix::TarvixEvent::OnLevelCompleted(1, 500);
    // Past the reward's five seconds.
    ASSERT_TRUE(RunSettled([&, frames = 0]() mutable { return ++frames == 60; }));
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(log.Contains("Rewards paused: the wallet is on chain 1"));
    EXPECT_TRUE(log.Contains("[PlatformServer] Stored")) << "the level went to the platform";
    EXPECT_FALSE(log.Contains("[PlatformServer] NFT 12 earned")) << "without the NFT, which earns nothing there";

    ASSERT_TRUE(wallet->CurrentSession()->SwitchChain(TarvixController::POLYGON_CHAIN_ID));
    ASSERT_TRUE(RunUntilRaised(std::string("polygon ") + Account));
    // One refresh came from the first connection, so the second shows that the return to Polygon
    // read the NFTs again.
    ASSERT_TRUE(RunSettled([&] { return refreshes.size() == 2; }));
    Tarvix::TarvixEvent::OnLevelCompleted(2, 500);
    ASSERT_TRUE(RunSettled([&] { return !rewards.empty(); }));
    // Going from 10 to 12.25 also shows that the level completed on the other chain was not
    // credited afterwards.
    EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::string>>{{"12.25", "2.25"}}));
}

TEST_F(WalletUpdateTest, AnotherAccountIsAFreshConnectionThatKeepsNothingOfTheOldSelection) {
    ConnectAndSelect();
    const std::string otherAccount = "0x00000000000000000000000000000000000000b2";
    ASSERT_TRUE(wallet->CurrentSession()->SwitchAccount(otherAccount));
    ASSERT_TRUE(RunUntilRaised("polygon " + otherAccount));
    ASSERT_TRUE(RunSettled([&] { return log.Contains("Wallet:" + otherAccount + " Has 0 Amount Of NFTs"); }));
    // One more second of frames, so that a late extra event would break the exact comparison
    // below.
    ASSERT_TRUE(RunSettled([&, frames = 0]() mutable { return ++frames == 8; }));

    // The order matters: the old account is reported as gone before the new one is reported as
    // connected, although the session itself never closes.
    EXPECT_EQ(raised, (std::vector<std::string>{std::string("disconnected ") + Account, "polygon " + otherAccount}));
    EXPECT_TRUE(TarvixController::IsConnected()) << "the live session goes on";
    EXPECT_EQ(LiveClient()->Session()->Accounts(), std::vector<std::string>{otherAccount});
    EXPECT_EQ(SelectedNftId(), "");
    EXPECT_FALSE(TarvixDataController::HasSelectedNft());
    EXPECT_EQ(TarvixDataController::GetWalletAddress(), otherAccount);
}

}  // namespace
}  // namespace walletflowtest
