/*
 * Drives the SDK overlay through its buttons and the controllers' static events, then checks which
 * screen is active, whether the panel is open and which reward notices are visible. The fixture
 * supplies the overlay and the frame loop; the view controller reacts only after Init, and the
 * tests run frames after a connection change before they read the screen. Opening the panel and
 * choosing the screen are separate matters here: a connection changes the screen while the panel
 * stays collapsed, and collapsing leaves the screen as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixWidget.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/views/CollapseBehaviour.h"
#include "sdk/wallet/views/ConnectWalletBehaviour.h"
#include "sdk/wallet/views/OpenKelvoPanelUncollapsed.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "tests/sdk/views/OverlayFixture.h"

namespace viewstest {
namespace {

using Tarvix::TarvixController;
using Strings = std::vector<std::string>;

using TarvixViewControllerTest = OverlayFixture;

// The same tap is made before and after Init, so that call alone accounts for the panel opening.
// NotConnected is already the active screen before Init, which means the screen list cannot show
// whether the overlay is listening; IsOpen can.
TEST_F(TarvixViewControllerTest, BeforeInitTheWidgetOpensNothingAfterItTheNotConnectedScreenWithConnectDisabled) {
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NotConnected"});
    OverlayParts::Tap(*overlay->collapsedWidget);
    loop.RunFrames(1, FrameSeconds);
    EXPECT_FALSE(overlay->IsOpen()) << "the overlay listens only once the SDK initialised it";

    overlay->viewController->Init();
    OverlayParts::Tap(*overlay->collapsedWidget);
    loop.RunFrames(1, FrameSeconds);
    // Asserted rather than expected, because the collapse further down would prove nothing on a
    // panel that never opened.
    ASSERT_TRUE(overlay->IsOpen());
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NotConnected"});
    engine::Button& connect = OverlayParts::ButtonOf<Tarvix::ConnectWalletBehaviour>(*overlay->sdkObject);
    EXPECT_FALSE(connect.IsInteractable()) << "no prepared WalletConnect client yet";

    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::CollapseBehaviour>(*overlay->sdkObject));
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NotConnected"}) << "collapsing keeps the screen";
}

// One wallet state and the screen it must lead to. A count of 0 and a negative count are different
// cases: 0 is raised as an event and leads to ConnectedHasNoNft, while -1 raises nothing and
// leaves ConnectedNoNftSelected.
struct StateCase {
    const char* name;
    std::int32_t chainId;
    const char* selectedNftId;
    // The NFT count the refresh announces after the connection; negative for none.
    std::int32_t announcedCount;
    const char* expectedScreen;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's raw bytes, so it has to stay in the namespace of StateCase.
void PrintTo(const StateCase& state, std::ostream* out) { *out << state.name; }

class TarvixScreenPerStateTest : public OverlayFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(TarvixScreenPerStateTest, TheConnectionDecidesTheScreenAndCollapseAndUncollapseKeepIt) {
    const StateCase& state = GetParam();
    overlay->viewController->Init();
    // The selection is static state, so it is cleared before this case writes its own id. The next
    // line dereferences SelectedNftData(), so clearing has to leave an object there, not null.
    TarvixController::ClearSelectedNftData();
    TarvixController::GetWalletData().SelectedNftData()->NftId = state.selectedNftId;
    TarvixController::SetConnectedWalletAddress("0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed");
    TarvixController::SetConnectedChainId(state.chainId);
    // The argument is evaluated from the connection state at this point, so the address and the
    // chain id have to be set before it.
    TarvixController::Connected(TarvixController::IsConnectedToPolygon());
    loop.RunFrames(2, FrameSeconds);
    if (state.announcedCount >= 0) {
        Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(state.announcedCount);
    }
    EXPECT_FALSE(overlay->IsOpen()) << "wallet events never open the panel";

    // The collapsed widget and the top-side widget's open-panel button both uncollapse the panel.
    Tarvix::TarvixWidget::ChangeTopSideWidgetStatus.Raise(true);
    engine::Button& openPanel = OverlayParts::ButtonOf<Tarvix::OpenKelvoPanelUncollapsed>(*overlay->sdkObject);
    // The collapsed widget comes first and last with the open-panel button between them, so each
    // opener is also tried after the other one has been used.
    for (engine::Button* opener : {overlay->collapsedWidget, &openPanel, overlay->collapsedWidget}) {
        const char* openedBy = opener == &openPanel ? "the open-panel button" : "the collapsed widget";
        OverlayParts::Tap(*opener);
        ASSERT_TRUE(overlay->IsOpen()) << openedBy;
        EXPECT_EQ(overlay->ActiveScreens(), Strings{state.expectedScreen}) << openedBy;
        OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::CollapseBehaviour>(*overlay->sdkObject));
        EXPECT_FALSE(overlay->IsOpen());
        EXPECT_EQ(overlay->ActiveScreens(), Strings{state.expectedScreen});
        loop.RunFrames(1, FrameSeconds);
    }

    // Each case disconnects from its own screen, so the way back to NotConnected is checked for
    // every row of the table.
    TarvixController::Disconnected();
    loop.RunFrames(2, FrameSeconds);
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NotConnected"});
}

// The rows vary one input at a time. On chain 137 without a selection the count decides between
// the two screens; with NFT 42 selected, a count of 3 changes nothing; chain 5 wins over the
// selection. The lambda makes each name part of the test name, so names must be unique and hold
// only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    States, TarvixScreenPerStateTest,
    ::testing::Values(StateCase{"PolygonNoSelection", 137, "", -1, "ConnectedNoNftSelected"},
                      StateCase{"PolygonCountZero", 137, "", 0, "ConnectedHasNoNft"},
                      StateCase{"PolygonCountThree", 137, "", 3, "ConnectedNoNftSelected"},
                      StateCase{"PolygonSelectedNft", 137, "42", -1, "ConnectedNftSelected"},
                      StateCase{"PolygonSelectedNftCountThree", 137, "42", 3, "ConnectedNftSelected"},
                      StateCase{"Chain5", 5, "", -1, "ConnectedNotPolygonChain"},
                      // A wallet that moved to another chain keeps its selection, but the panel says the network is wrong.
                      StateCase{"Chain5SelectedNft", 5, "42", -1, "ConnectedNotPolygonChain"}),
    [](const auto& info) { return std::string(info.param.name); });

// Filters on the notice object's own active flag, so one that exists but is switched off is not
// counted. The pointers do not own the notices: a list taken before frames run can point to
// destroyed ones, so the test takes a new list each time.
std::vector<Tarvix::RewardBehaviour*> ShownNotices(const engine::GameObject& sdkObject) {
    std::vector<Tarvix::RewardBehaviour*> shown;
    for (Tarvix::RewardBehaviour* notice : sdkObject.GetComponentsInChildren<Tarvix::RewardBehaviour>(true)) {
        if (notice->GetGameObject()->ActiveSelf()) {
            shown.push_back(notice);
        }
    }
    return shown;
}

TEST_F(TarvixViewControllerTest, EachRewardShowsANoticeThatFadesOutInItsDurationAndIsThenDestroyed) {
    overlay->viewController->Init();
    Tarvix::TarvixDataController::RewardsForLevelReceived.Raise("12.25", "2.25");
    const std::vector<Tarvix::RewardBehaviour*> shown = ShownNotices(*overlay->sdkObject);
    ASSERT_EQ(shown.size(), 1u) << "shown while the panel is collapsed";
    const Tarvix::RewardBehaviour& notice = *shown.front();
    EXPECT_EQ(notice.RewardAmountText()->GetText(), "+2.25 tokens earned!");
    const auto* group = notice.GetGameObject()->GetComponent<engine::CanvasGroup>();

    const int frames = static_cast<int>(std::lround(notice.DurationSeconds() / FrameSeconds));
    // With at least 4 frames, half of them is 2 or more, which puts the first alpha check strictly
    // between the start and the end of the fade.
    ASSERT_GE(frames, 4);
    loop.RunFrames(frames / 2, FrameSeconds);
    // Alpha falls in a straight line from 1 to 0. If the duration were 25 frames, 12 would have
    // run here and the expected alpha would be 1 - 12/25 = 0.52.
    EXPECT_NEAR(group->Alpha(), 1.0f - static_cast<float>((frames / 2) * FrameSeconds / notice.DurationSeconds()), 1e-3f);
    Tarvix::TarvixDataController::RewardsForLevelReceived.Raise("14.25", "2");
    EXPECT_EQ(ShownNotices(*overlay->sdkObject).size(), 2u) << "notices do not replace one another";

    // Runs the remainder instead of a second half, so an odd count loses no frame: 25 is run as 12
    // and 13. The first notice is destroyed by then, so its reference must not be used below; the
    // second has lived only through these later frames and is still shown.
    loop.RunFrames(frames - frames / 2, FrameSeconds);
    const std::vector<Tarvix::RewardBehaviour*> left = ShownNotices(*overlay->sdkObject);
    ASSERT_EQ(left.size(), 1u) << "the first notice is gone after its duration";
    EXPECT_EQ(left.front()->RewardAmountText()->GetText(), "+2 tokens earned!");

    // No frame runs after this, so the second notice is still there and the count stays at 1; a 2
    // would mean the event still reached the overlay.
    overlay->viewController->Dispose();
    Tarvix::TarvixDataController::RewardsForLevelReceived.Raise("16.25", "2");
    EXPECT_EQ(ShownNotices(*overlay->sdkObject).size(), 1u) << "a disposed overlay shows no notice";
}

}  // namespace
}  // namespace viewstest
