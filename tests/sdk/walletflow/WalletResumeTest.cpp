/*
 * Checks what becomes of the SDK's wallet client when the game returns from the background. The
 * tests start the SDK through the fixture, call Resume and then step time with frames of fixed
 * length. Comparing the session's client id before and after tells whether the client was kept or
 * rebuilt, while the recorded events, the log and the panel show what was reported meanwhile.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "sdk/wallet/views/WalletServiceNoticeBehaviour.h"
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

    // At 0.125 s a frame, 32 frames are 4 s. That is well past the two seconds or so after which
    // an unanswered client is replaced, so a wrong rebuild would show up here.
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

    // 12 frames of 0.125 s make 1.5 s, and the 8 below bring the total to 2.5 s, so the
    // replacement has to fall between the two checks.
    loop.RunFrames(12, FrameSeconds);
    EXPECT_EQ(LiveClient()->Session()->ClientId(), clientId) << "still waiting after 1.5 s";
    loop.RunFrames(8, FrameSeconds);
    EXPECT_NE(LiveClient()->Session()->ClientId(), clientId) << "rebuilt by 2.5 s";
    // The count runs over the whole test and StartSdk has already seen one, so 2 means one more
    // from the fresh client.
    ASSERT_TRUE(RunUntilRaised("prepared", 2));
    EXPECT_EQ(CountRaised("socket disconnected"), 1);
    EXPECT_FALSE(TarvixController::IsConnected());
    EXPECT_EQ(linksOpened, 1) << "a rebuild after no answer opens nothing by itself";
}

TEST_F(WalletResumeTest, AReplacedClientsLateSignalIsIgnoredAndWithoutABridgeThePanelSaysSoAndTriesAgain) {
    UseWallet();
    StartSdk();
    engine::GameObject& sdkObject = *Root().GetGameObject();
    sdkObject.GetComponentsInChildren<Tarvix::TarvixViewController>(true).front()->UnCollapseTarvixKelvoPanel();
    engine::Button& connect = *sdkObject.GetComponentsInChildren<Tarvix::ConnectWalletBehaviour>(true)
                                   .front()
                                   ->GetGameObject()
                                   ->GetComponent<engine::Button>();
    engine::GameObject& notice =
        *sdkObject.GetComponentsInChildren<Tarvix::WalletServiceNoticeBehaviour>(true).front()->GetGameObject();
    EXPECT_TRUE(connect.IsInteractable());
    EXPECT_FALSE(notice.ActiveSelf());

    bridge.Stop();
    Resume();
    ASSERT_TRUE(RunUntilRaised("socket disconnected"));
    // The signal names no client, so the one just replaced may still send it.
    services::WalletConnect::Prepared.Raise();
    loop.RunFrames(4, FrameSeconds);
    EXPECT_EQ(CountRaised("prepared"), 1) << "only the first client's";
    EXPECT_FALSE(TarvixController::IsSocketConnected());
    EXPECT_FALSE(connect.IsInteractable());
    EXPECT_FALSE(notice.ActiveSelf()) << "not before the client had its time";

    const std::string waitingClient = LiveClient()->Session()->ClientId();
    // The cast drops a fraction of a frame. The 4 frames already run since the client was replaced
    // make up for it, so the wait is surely over after the loop.
    const int framesToWait = static_cast<int>(TarvixController::BridgeWaitSeconds / FrameSeconds);
    loop.RunFrames(framesToWait, FrameSeconds);
    EXPECT_TRUE(notice.ActiveSelf());
    EXPECT_TRUE(TarvixController::IsWalletServiceUnreachable());
    EXPECT_NE(LiveClient()->Session()->ClientId(), waitingClient) << "tried again with a fresh client";
    loop.RunFrames(framesToWait, FrameSeconds);
    EXPECT_EQ(log.Count("The wallet service is unreachable"), 1u) << "said once while it lasts";

    bridge.Start();
    // The signal raised by hand above was not recorded, so the second "prepared" can only come
    // after the bridge is back.
    ASSERT_TRUE(RunUntilRaised("prepared", 2));
    EXPECT_FALSE(notice.ActiveSelf());
    EXPECT_TRUE(connect.IsInteractable());
    EXPECT_FALSE(TarvixController::IsWalletServiceUnreachable());
}

}  // namespace
}  // namespace walletflowtest
