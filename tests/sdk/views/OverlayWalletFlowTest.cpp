/*
 * Runs the overlay against the started SDK and a simulated wallet app, from the tap on connect to
 * the screen that results. StartWith fixes the wallet's chain, starts the SDK, opens the panel and
 * waits until the connect button is usable; the tests then tap and run the loop until the expected
 * event is raised. The overlay's parts come from the SDK's own root object, not from a copy made
 * by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/core/TarvixController.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"
#include "sdk/wallet/views/PopupOpenerBehaviour.h"
#include "tests/sdk/views/OverlayFixture.h"
#include "tests/sdk/walletflow/WalletFlowFixture.h"

namespace viewstest {
namespace {

using Strings = std::vector<std::string>;

// The SDK as the app starts it, with the devworld wallet app approving on the chain it is told.
class TarvixOverlayWalletFlowTest : public walletflowtest::WalletFlowFixture {
protected:
    // The wallet's decision is set before the SDK starts. The button is looked up before the panel
    // opens, which works because ButtonOf also searches inactive objects.
    void StartWith(std::int32_t chainId) {
        devworld::HeadlessDecisionOptions decision;
        decision.chainId = chainId;
        UseWallet(decision);
        StartSdk();
        overlay = std::make_unique<OverlayParts>(*Root().GetGameObject());
        connect = &OverlayParts::ButtonOf<Tarvix::ConnectWalletBehaviour>(*overlay->sdkObject);
        OverlayParts::Tap(*overlay->collapsedWidget);
        ASSERT_TRUE(overlay->IsOpen());
        ASSERT_EQ(overlay->ActiveScreens(), Strings{"NotConnected"});
        ASSERT_TRUE(RunUntil([this] { return connect->IsInteractable(); })) << "the client is prepared";
    }

    std::unique_ptr<OverlayParts> overlay;
    engine::Button* connect = nullptr;
};

TEST_F(TarvixOverlayWalletFlowTest, ConnectOpensTheLinkOnceDisconnectEndsTheSessionAndTheScreensFollow) {
    StartWith(Tarvix::TarvixController::POLYGON_CHAIN_ID);

    OverlayParts::Tap(*connect);
    EXPECT_FALSE(connect->IsInteractable()) << "one tap per prepared client";
    EXPECT_EQ(linksOpened, 1);
    OverlayParts::Tap(*connect);
    EXPECT_EQ(linksOpened, 1) << "a disabled button opens nothing";
    ASSERT_TRUE(RunUntilRaised(std::string("polygon ") + Account));
    ASSERT_TRUE(RunUntil([this] { return overlay->ActiveScreens() == Strings{"ConnectedHasNoNft"}; }))
        << "the wallet holds no NFT of the game";

    const engine::GameObject& screen = *overlay->viewController->CurrentScreen();
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::PopupOpenerBehaviour>(screen));
    // Searched from the SDK's root and not from the screen, because the confirming button belongs
    // to the popup that the previous tap opened.
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::DisconnectWalletBehaviour>(*overlay->sdkObject));
    ASSERT_TRUE(RunUntilRaised(std::string("disconnected ") + Account));
    EXPECT_FALSE(Tarvix::TarvixController::IsConnected());
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NotConnected"});
    EXPECT_TRUE(overlay->IsOpen()) << "the panel stays open on the new screen";

    // The client prepared in StartWith accounts for one such event, so the wait is for a second.
    ASSERT_TRUE(RunUntilRaised("prepared", 2));
    EXPECT_TRUE(connect->IsInteractable()) << "usable again with the fresh client";
    EXPECT_EQ(linksOpened, 1);
}

TEST_F(TarvixOverlayWalletFlowTest, AWalletOnChain5ShowsTheWrongNetworkScreen) {
    // The chain travels from here through the wallet's approval to the event text, which therefore
    // ends in 5.
    StartWith(5);
    OverlayParts::Tap(*connect);
    ASSERT_TRUE(RunUntilRaised(std::string("not polygon ") + Account + " 5"));
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"ConnectedNotPolygonChain"});
}

}  // namespace
}  // namespace viewstest
