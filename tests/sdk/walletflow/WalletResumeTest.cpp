#include <gtest/gtest.h>

#include <string>

#include "tests/sdk/walletflow/WalletFlowFixture.h"

namespace walletflowtest {
namespace {

using Tarvix::TarvixController;

using WalletResumeTest = WalletFlowFixture;

TEST_F(WalletResumeTest, AWalletThatAnsweredWhileTheGameWasAwayKeepsItsClient) {
    UseWallet();
    StartSdk();
    const std::string clientId = LiveClient()->Session()->ClientId();
    Root().OpenDeepLink();
    Pause();
    ASSERT_TRUE(WaitFor([] { return LiveClient()->Session()->IsConnected(); }));
    Resume();

    loop.RunFrames(32, FrameSeconds);
    EXPECT_EQ(CountRaised(std::string("polygon ") + Account), 1);
    EXPECT_EQ(CountRaised("socket disconnected"), 0);
    EXPECT_EQ(LiveClient()->Session()->ClientId(), clientId);
}

TEST_F(WalletResumeTest, AWalletThatNeverAnswersGetsAFreshClientAboutTwoSecondsAfterTheReturn) {
    devworld::HeadlessDecisionOptions silent;
    silent.neverAnswer = true;
    UseWallet(silent);
    StartSdk();
    const std::string clientId = LiveClient()->Session()->ClientId();
    Root().OpenDeepLink();
    Pause();
    Resume();

    loop.RunFrames(12, FrameSeconds);
    EXPECT_EQ(LiveClient()->Session()->ClientId(), clientId) << "still waiting after 1.5 s";
    loop.RunFrames(8, FrameSeconds);
    EXPECT_NE(LiveClient()->Session()->ClientId(), clientId) << "rebuilt by 2.5 s";
    ASSERT_TRUE(RunUntilRaised("prepared", 2));
    EXPECT_EQ(CountRaised("socket disconnected"), 1);
    EXPECT_FALSE(TarvixController::IsConnected());
    EXPECT_EQ(linksOpened, 1) << "a rebuild after no answer opens nothing by itself";
}

}  // namespace
}  // namespace walletflowtest
