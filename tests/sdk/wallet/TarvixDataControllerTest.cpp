/*
 * Drives the data controller by raising the wallet events it listens to and by calling its entry
 * points, then compares what it stored and raised with what the platform server was seeded to
 * answer. The answers arrive while frames run, so a test first waits for an event or a log line
 * and only then checks values. The fixture's recorded lists grow over a whole test, which is why
 * waits and counts are totals and not steps since the last action.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devworld/platform/Fault.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/rpc/drelt_types.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "tests/sdk/wallet/WalletDataFixture.h"

namespace wallettest {
namespace {

using namespace std::chrono_literals;
using Drelt::Platform::DreltPlatformClient;
using Tarvix::NftData;
using Tarvix::TarvixCallsController;
using Tarvix::TarvixController;
using Tarvix::TarvixDataController;

constexpr const char* kWallet = "0x00000000000000000000000000000000000000c3";

using TarvixDataControllerTest = WalletDataFixture;

// Keeps the list's order, so comparing the result also checks that a refresh leaves the NFTs in
// the order they were raised.
std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<NftData>>& nfts) {
    std::vector<std::string> ids;
    for (const auto& nft : nfts) ids.push_back(nft->NftId);
    return ids;
}

// Walks the stored selection through connect, select and disconnect, reading it back through the
// data controller's static getters after each step.
TEST_F(TarvixDataControllerTest, TheSelectionFollowsEveryChangeAndADisconnectKeepsOnlyTheEmptiedOwner) {
    TarvixController::GetWalletData().WalletAddress = kWallet;
    TarvixController::WalletConnectedToPolygon.Raise(kWallet);
    TarvixController::GetWalletData().SetSelectedNftData(Nft("12"));
    EXPECT_EQ(TarvixDataController::GetWalletAddress(), kWallet);
    EXPECT_EQ(TarvixDataController::GetSelectedNftId(), "12");
    // The helper gives each NFT the same fixed owner, so a second object made here compares equal
    // in that field.
    EXPECT_EQ(TarvixDataController::GetOwnerAddress(), Nft("12")->OwnerAddress);

    TarvixController::Disconnected();
    ASSERT_TRUE(RunUntil([] { return !TarvixDataController::HasWalletAddress(); }, 4));

    EXPECT_FALSE(TarvixDataController::HasSelectedNft());
    // Having an owner and the owner's value are separate things here: after the disconnect the
    // entry still exists but holds an empty text, while the wallet address and the NFT id are gone
    // altogether.
    EXPECT_TRUE(TarvixDataController::HasOwnerAddress());
    EXPECT_EQ(TarvixDataController::GetOwnerAddress(), "");
}

TEST_F(TarvixDataControllerTest, ARefreshStoresBalancesAndWindowsAndReportsAMissingSelectionFirst) {
    // 3630 s is 60.5 minutes, so the expected 60 whole minutes still come out after up to 30 s of
    // countdown; a seed of exactly 3600 s would fall to 59 at once.
    server->SeedNft({"12", "12.5", 3630s});  // the server counts the window down as the test runs
    // Covers two edges together: a negative balance is expected back as "0", and 59 s is less than
    // one whole minute, so the window reads 0 and the NFT is not rewardable.
    server->SeedNft({"7", "-3", 59s});
    server->SeedNft({"8", "", 0s});
    TarvixController::GetWalletData().WalletAddress = kWallet;
    // No NFT raised below has the id 55, which makes the saved selection a missing one and brings
    // the "gone" event ahead of "completed".
    ASSERT_TRUE(TarvixDataController::SaveNftId("55"));

    // NFT 7 goes in with a balance of 4, so finding "0" afterwards shows that the server's answer
    // replaced the old value.
    TarvixCallsController::NftDatasRefreshed.Raise({Nft("12"), Nft("7", "4"), Nft("8")});
    ASSERT_TRUE(RunUntilRefreshes(1));

    EXPECT_EQ(order, (std::vector<std::string>{"gone", "completed"}));
    EXPECT_EQ(updatedNftIds, (std::vector<std::string>{"12", "7", "8"}));
    const auto& nfts = completedRefreshes[0];
    ASSERT_EQ(IdsOf(nfts), (std::vector<std::string>{"12", "7", "8"}));
    // Rows stand in the order of the refreshed list, since the loop below pairs them by index.
    const struct {
        const char* balance;
        std::int32_t minutes;
        bool rewardable;
    } expected[] = {{"12.5", 60, true}, {"0", 0, false}, {"0", 0, false}};
    for (std::size_t index = 0; index < nfts.size(); ++index) {
        SCOPED_TRACE(nfts[index]->NftId);
        EXPECT_EQ(nfts[index]->NftBalance, expected[index].balance);
        EXPECT_EQ(nfts[index]->RemainingRewardWindow, expected[index].minutes);
        EXPECT_EQ(nfts[index]->Rewardable, expected[index].rewardable);
    }
    // The vectors hold shared pointers, so equality means the controller lists the very objects it
    // handed to the event.
    EXPECT_EQ(TarvixDataController::NftDatas(), nfts);
    EXPECT_EQ(raisedOffMainThread, 0);

    // A late answer for an NFT that is not listed changes nothing.
    DreltPlatformClient::OnRewardingWindowRequestCompleted("99", 600,
                                                           DreltPlatformClient::RequestStatus::SuccessCompleted);
    // Nothing is expected to happen, so there is no event to wait for; a few frames give a wrongly
    // accepted answer the chance to show.
    loop.RunFrames(3, FrameSeconds);
    EXPECT_EQ(updatedNftIds.size(), 3u);

    // Each balance request took one answer: a repeated answer for a listed NFT reaches no handler.
    DreltPlatformClient::TokenBalanceRequestResulted.Raise("12", "99",
                                                           DreltPlatformClient::RequestStatus::SuccessCompleted);
    loop.RunFrames(3, FrameSeconds);
    // The recorded list shares its objects with the controller, so a late write of 99 would be
    // visible here.
    EXPECT_EQ(nfts[0]->NftBalance, "12.5");
    EXPECT_EQ(updatedNftIds.size(), 3u);
}

TEST_F(TarvixDataControllerTest, FailingBalancesShareOneWaitOfFiveSeconds) {
    const auto invalidData = devworld::Fault::ServiceErrorWith(
        static_cast<std::int32_t>(Drelt::Platform::TKClient::ErrorCode::InvalidSDKAPIKey));
    // The 3 matches the three NFTs raised below, so each one's balance request fails.
    server->InjectFault("getTokenBalance", invalidData, 3);
    TarvixController::GetWalletData().WalletAddress = kWallet;

    const double started = engine::Time::UnscaledTime();
    TarvixCallsController::NftDatasRefreshed.Raise({Nft("1"), Nft("2"), Nft("3")});
    ASSERT_TRUE(RunUntilRefreshes(1));
    const double waited = engine::Time::UnscaledTime() - started;

    // The upper bound is what proves the wait is shared: three waits one after another would take
    // three budgets, far beyond one budget plus two frames.
    EXPECT_GE(waited, TarvixDataController::BalanceWaitBudgetSeconds);
    EXPECT_LE(waited, TarvixDataController::BalanceWaitBudgetSeconds + 2 * FrameSeconds);
    EXPECT_EQ(IdsOf(completedRefreshes[0]), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(updatedNftIds.empty()) << "no window is asked for without a balance";
    // The refresh ends on its time budget and not on the answers, so the three failure lines are
    // waited for separately.
    ASSERT_TRUE(
        RunSettled([&] { return log.Count("Token Balance Request Failed With Status:FailedInvalidData") == 3; }));
}

TEST_F(TarvixDataControllerTest, OpeningTheNftListRefreshesOnlyKnownNfts) {
    TarvixController::GetWalletData().WalletAddress = kWallet;
    // No NFT list has been raised yet, so the click finds nothing to refresh and must not send a
    // balance request.
    TarvixDataController::OnNftSelectionPanelClicked();
    loop.RunFrames(8, FrameSeconds);
    EXPECT_TRUE(completedRefreshes.empty());
    EXPECT_FALSE(log.Contains("Token Balance Request"));

    server->SeedNft({"12", "1", 600s});
    TarvixCallsController::NftDatasRefreshed.Raise({Nft("12")});
    ASSERT_TRUE(RunUntilRefreshes(1));
    // The new balance tells the second refresh from the first, which read 1. The click passes no
    // list, so the NFT has to come from the one raised earlier.
    server->SeedNft({"12", "2.75", 600s});
    TarvixDataController::OnNftSelectionPanelClicked();
    ASSERT_TRUE(RunUntilRefreshes(2));
    EXPECT_EQ(completedRefreshes[1][0]->NftBalance, "2.75");
}

TEST_F(TarvixDataControllerTest, ACompletedLevelReportsWhatTheSelectedNftEarnedFiveSecondsLater) {
    // The server credits the level it receives with the NFT selected: 10 + 2.25.
    server->SeedNft({"12", "10", 3600s});
    TarvixController::GetWalletData().WalletAddress = kWallet;
    // The local balance starts equal to the server's 10, because the earned amount is the new
    // balance less the one held before: 12.25 - 10 = 2.25.
    TarvixController::GetWalletData().SetSelectedNftData(Nft("12", "10"));

    const double completed = engine::Time::UnscaledTime();
    Tarvix::TarvixEvent::OnLevelCompleted(4, 900);
    ASSERT_TRUE(RunSettled([&] { return !rewards.empty(); }));
    const double delay = engine::Time::UnscaledTime() - completed;

    EXPECT_GE(delay, TarvixDataController::LevelRewardDelaySeconds);
    // The extra second leaves room for the frames and the server's answer after the delay has run
    // out.
    EXPECT_LE(delay, TarvixDataController::LevelRewardDelaySeconds + 1.0);
    EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::string>>{{"12.25", "2.25"}}));
    EXPECT_EQ(TarvixController::GetWalletData().SelectedNftData()->NftBalance, "12.25");

    // With the NFT's window closed the server credits nothing: the same balance says nothing.
    server->SeedNft({"12", "12.25", 0s});
    Tarvix::TarvixEvent::OnLevelCompleted(5, 950);
    // The same line was already logged once for the first level, so a count of 2 shows that the
    // second answer has arrived; checking the rewards earlier would prove nothing.
    ASSERT_TRUE(
        RunSettled([&] { return log.Count("Token Balance Request Succeeded. zotBalance:12.25, nftId:12") == 2; }));
    loop.RunFrames(4, FrameSeconds);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(raisedOffMainThread, 0);
}

}  // namespace
}  // namespace wallettest
