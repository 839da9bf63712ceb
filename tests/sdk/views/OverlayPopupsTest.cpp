/*
 * Drives the overlay's popups and the behaviours that follow wallet state, by raising the
 * controller's events or tapping buttons and then reading which objects are active and what their
 * texts say. The popup tests initialise the view controller of the fixture's copy first; the
 * parameterised visibility test skips that and builds its own objects. The connection state and
 * the events are static, so each test puts in place the state it needs, and handlers that capture
 * locals are unsubscribed before those locals go. Where a test creates behaviours itself, it runs
 * a frame before reading their first result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/views/ErrorPopup.h"
#include "sdk/wallet/views/DisconnectWalletBehaviour.h"
#include "sdk/wallet/views/DisconnectWalletPopup.h"
#include "sdk/wallet/views/NoSupportedWalletPopup.h"
#include "sdk/wallet/views/OpenYourBrowserPopup.h"
#include "sdk/wallet/views/PopupOpenerBehaviour.h"
#include "sdk/wallet/views/SendToUrlBehaviour.h"
#include "sdk/wallet/views/WalletAddressTextBehaviours.h"
#include "sdk/wallet/views/WalletStateVisibilityBehaviours.h"
#include "tests/sdk/views/OverlayFixture.h"

namespace viewstest {
namespace {

using Tarvix::ErrorReason;
using Tarvix::TarvixController;
using Strings = std::vector<std::string>;

constexpr const char* kAddress = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

// The first T in the copy, open or closed. At least one must exist in the resource, since front()
// on an empty result is undefined.
template <typename T>
T& PopupOf(const OverlayParts& overlay) {
    return *overlay.sdkObject->GetComponentsInChildren<T>(true).front();
}

// Reads the popup's own flag, not whether its parents are active, so a popup still counts as open
// while the container around it is hidden. The first test ends in exactly that state.
bool IsOpen(const Tarvix::PopupBaseBehaviour& popup) { return popup.GetGameObject()->ActiveSelf(); }

// Matches by object name among all buttons below the popup, active or not. The function must
// return a reference, so when no button matches it records a failure and falls back to the first
// button, which lets the test run on.
engine::Button& CloseButtonOf(const Tarvix::PopupBaseBehaviour& popup) {
    for (engine::Button* button : popup.GetGameObject()->GetComponentsInChildren<engine::Button>(true)) {
        if (button->GetGameObject()->Name() == "CloseButton") {
            return *button;
        }
    }
    ADD_FAILURE() << "no close button";
    return *popup.GetGameObject()->GetComponentsInChildren<engine::Button>(true).front();
}

class OverlayPopupsTest : public OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        // The base fixture only instantiates the copy and leaves it uninitialised, so this has to
        // follow the base SetUp, which fills overlay.
        overlay->viewController->Init();
        // The container is reached as the parent of the error popup; the tests then expect it to
        // show and hide with the other popups as well.
        container = PopupOf<Tarvix::ErrorPopup>(*overlay).GetGameObject()->GetTransform()->Parent()->GetGameObject();
    }

    engine::GameObject* container = nullptr;
};

TEST_F(OverlayPopupsTest, EachErrorOpensItsOwnPopupInTheContainerAndAnyClosingHidesTheContainer) {
    auto& error = PopupOf<Tarvix::ErrorPopup>(*overlay);
    auto& noWallet = PopupOf<Tarvix::NoSupportedWalletPopup>(*overlay);
    EXPECT_FALSE(container->ActiveSelf());

    TarvixController::Error.Raise(ErrorReason::NoWallet);
    EXPECT_TRUE(IsOpen(noWallet));
    EXPECT_FALSE(IsOpen(error)) << "a missing wallet app is not a general error";
    EXPECT_TRUE(container->ActiveSelf());
    OverlayParts::Tap(CloseButtonOf(noWallet));
    EXPECT_FALSE(IsOpen(noWallet));
    EXPECT_FALSE(container->ActiveSelf());

    // Subscribed only now, so the opening of the wallet popup above is not counted: two raises of
    // Other must give exactly 2.
    int opened = 0;
    const engine::EventHandle openedHandle =
        Tarvix::PopupBaseBehaviour::PopupOpened.Subscribe([&opened](Tarvix::PopupBaseBehaviour*) { ++opened; });
    TarvixController::Error.Raise(ErrorReason::Other);
    TarvixController::Error.Raise(ErrorReason::Other);
    // The event is static and the handler writes to a local, so it must go before the test
    // returns. Removing it here also keeps the NoWallet error raised further down out of the
    // count.
    Tarvix::PopupBaseBehaviour::PopupOpened.Unsubscribe(openedHandle);
    EXPECT_EQ(opened, 2) << "an open error popup opens again";
    EXPECT_FALSE(IsOpen(noWallet));
    ASSERT_TRUE(IsOpen(error));
    EXPECT_TRUE(container->ActiveSelf());
    // Gathers every text in the popup, hidden ones included, because the check only asks that one
    // of them holds the description, not which.
    Strings texts;
    for (const engine::Text* text : error.GetGameObject()->GetComponentsInChildren<engine::Text>(true)) {
        texts.push_back(text->GetText());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), Tarvix::ErrorPopup::Description), texts.end());

    // The error popup is still open, so this leaves two popups open together. Closing the error
    // popup then hides the container, while the wallet popup keeps its own active flag.
    TarvixController::Error.Raise(ErrorReason::NoWallet);
    int errorClosed = 0;
    const engine::EventHandle closedHandle = Tarvix::ErrorPopup::ErrorPopupClosed.Subscribe([&errorClosed] { ++errorClosed; });
    OverlayParts::Tap(CloseButtonOf(error));
    Tarvix::ErrorPopup::ErrorPopupClosed.Unsubscribe(closedHandle);
    EXPECT_EQ(errorClosed, 1) << "the game hears of the closing";
    EXPECT_TRUE(IsOpen(noWallet));
    EXPECT_FALSE(container->ActiveSelf()) << "any closing hides the container";
}

TEST_F(OverlayPopupsTest, DisconnectAsksFirstAndTheConfirmationDisconnectsAndCloses) {
    TarvixController::SetConnectedWalletAddress(kAddress);
    TarvixController::SetConnectedChainId(TarvixController::POLYGON_CHAIN_ID);
    TarvixController::Connected(true);
    loop.RunFrames(2, FrameSeconds);
    OverlayParts::Tap(*overlay->collapsedWidget);
    // One counter runs through both rounds: it must read 0 after the question, 0 after the
    // cancellation and 1 after the confirmation, so a disconnection fired too early or twice is
    // noticed.
    int disconnects = 0;
    const engine::EventHandle handle =
        Tarvix::TarvixViewController::DisconnectClicked.Subscribe([&disconnects] { ++disconnects; });
    auto& confirmation = PopupOf<Tarvix::DisconnectWalletPopup>(*overlay);

    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::PopupOpenerBehaviour>(*overlay->viewController->CurrentScreen()));
    ASSERT_TRUE(IsOpen(confirmation));
    EXPECT_EQ(disconnects, 0) << "the screen's button only asks";
    OverlayParts::Tap(CloseButtonOf(confirmation));
    EXPECT_FALSE(IsOpen(confirmation));
    EXPECT_EQ(disconnects, 0) << "cancelled";

    // The popup was closed by the cancellation, so the question is asked again before the
    // confirming button inside it is tapped.
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::PopupOpenerBehaviour>(*overlay->viewController->CurrentScreen()));
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::DisconnectWalletBehaviour>(*confirmation.GetGameObject()));
    Tarvix::TarvixViewController::DisconnectClicked.Unsubscribe(handle);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(IsOpen(confirmation));
    EXPECT_FALSE(container->ActiveSelf());
}

TEST_F(OverlayPopupsTest, TheBrowserHintOpensFromTheNotConnectedScreenAndTheStoreButtonOpensTheStorePage) {
    OverlayParts::Tap(*overlay->collapsedWidget);
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::PopupOpenerBehaviour>(*overlay->viewController->GetScreens().notConnected));
    EXPECT_TRUE(IsOpen(PopupOf<Tarvix::OpenYourBrowserPopup>(*overlay)));

    Strings opened;
    // Takes the place of the platform's launcher, so the address is recorded and can be compared
    // instead of a page being opened.
    engine::Application::SetUrlLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    TarvixController::Error.Raise(ErrorReason::NoWallet);
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::SendToUrlBehaviour>(*PopupOf<Tarvix::NoSupportedWalletPopup>(*overlay).GetGameObject()));
    const std::string iosStore = engine::Settings::GetString("tarvix.wallet_store_url_ios");
    // Without this check a missing setting could pass unnoticed, since an empty address opened
    // would equal an empty address expected.
    EXPECT_FALSE(iosStore.empty());
    EXPECT_EQ(opened, Strings{iosStore}) << "every platform but Android gets the iOS address";
}

// One visibility behaviour: whether its object shows at creation without and with the state it
// follows, and after each event.
struct VisibilityCase {
    const char* name;
    // A plain function pointer, filled with an instantiation of Add below, so that a behaviour's
    // type can be a value in the table.
    engine::Component* (*add)(engine::GameObject&);
    // Chooses the event raised after the disconnection: NftSelected when true,
    // WalletConnectedToPolygon when false.
    bool followsSelection;
    bool shownWithoutState;
    bool shownWithState;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const VisibilityCase& visibility, std::ostream* out) { *out << visibility.name; }

template <typename T>
engine::Component* Add(engine::GameObject& object) {
    return object.AddComponent<T>();
}

class WalletVisibilityBehaviourTest : public OverlayFixture, public ::testing::WithParamInterface<VisibilityCase> {
protected:
    // Creates an object carrying the behaviour under test and gives it one frame before reading
    // its flag. The counter is raised first, so the first name ends in 1.
    bool Created() {
        engine::GameObject* object = engine::GameObject::Create(std::string(GetParam().name) + std::to_string(++made));
        GetParam().add(*object);
        loop.RunFrames(1, FrameSeconds);
        return object->ActiveSelf();
    }

    int made = 0;
};

TEST_P(WalletVisibilityBehaviourTest, ShowsTheObjectExactlyWhileTheStateItFollowsHolds) {
    const VisibilityCase& visibility = GetParam();
    // Both kinds of state are cleared, because the same body serves behaviours that follow the
    // wallet and those that follow the selection. ActivateUponWalletConnect, for example, must now
    // be hidden, and shown once the address is set.
    TarvixController::ClearSelectedNftData();
    TarvixController::SetConnectedWalletAddress("");
    EXPECT_EQ(Created(), visibility.shownWithoutState);

    TarvixController::SetConnectedWalletAddress(kAddress);
    auto nft = std::make_shared<Tarvix::NftData>();
    nft->NftId = "9";
    TarvixController::GetWalletData().SetSelectedNftData(nft);
    engine::GameObject* object = engine::GameObject::Create("Followed");
    visibility.add(*object);
    loop.RunFrames(1, FrameSeconds);
    EXPECT_EQ(object->ActiveSelf(), visibility.shownWithState) << "at creation";

    // Only the event is raised; the test leaves the stored address and NFT alone. Behaviours that
    // follow the selection must fall back on a disconnection too.
    TarvixController::WalletDisconnected.Raise(kAddress);
    EXPECT_EQ(object->ActiveSelf(), visibility.shownWithoutState) << "after a disconnection";
    if (visibility.followsSelection) {
        TarvixController::NftSelected.Raise(nft);
    } else {
        TarvixController::WalletConnectedToPolygon.Raise(kAddress);
    }
    EXPECT_EQ(object->ActiveSelf(), visibility.shownWithState) << "after the event it follows";
    // Raising the event once more after the object is gone exercises the behaviour's
    // unsubscription: a handler left behind would run on a destroyed component. No expectation
    // follows, as getting through the call is the check.
    engine::Object::Destroy(object);
    loop.RunFrames(1, FrameSeconds);
    TarvixController::WalletDisconnected.Raise(kAddress);
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, WalletVisibilityBehaviourTest,
    ::testing::Values(VisibilityCase{"ActivateUponWalletConnect", Add<Tarvix::ActivateUponWalletConnect>, false, false, true},
                      VisibilityCase{"DeactivateUponWalletConnect", Add<Tarvix::DeactivateUponWalletConnect>, false, true, false},
                      VisibilityCase{"ActivateUponNftSelection", Add<Tarvix::ActivateUponNftSelection>, true, false, true},
                      VisibilityCase{"DeactivateUponNftSelection", Add<Tarvix::DeactivateUponNftSelection>, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayPopupsTest, WalletAddressTextsShowTheAddressFollowTheirChainsAndKeepItAfterADisconnection) {
    TarvixController::SetConnectedWalletAddress(kAddress);
    // Its text is set before it comes to life, as the resource does.
    engine::GameObject* connected = engine::GameObject::Create("ConnectedWalletText");
    connected->SetActive(false);
    auto* connectedText = connected->AddComponent<engine::Text>();
    connected->AddComponent<Tarvix::ConnectedWalletTextBehaviour>()->SetConnectedWalletAddressText(connectedText);
    connected->SetActive(true);
    engine::GameObject* polygonOnly = engine::GameObject::Create("WalletAddress");
    auto* polygonText = polygonOnly->AddComponent<engine::Text>();
    polygonOnly->AddComponent<Tarvix::WalletAddressBehaviour>();
    loop.RunFrames(1, FrameSeconds);
    EXPECT_EQ(connectedText->GetText(), kAddress);
    EXPECT_EQ(polygonText->GetText(), kAddress);

    // Three different addresses are used, so each expectation shows which event last reached each
    // text. After this one the general text holds 0xB while the Polygon text still holds the
    // address it was created with.
    TarvixController::WalletConnectedToNotPolygon.Raise("0xB", 5);
    EXPECT_EQ(connectedText->GetText(), "0xB");
    EXPECT_EQ(polygonText->GetText(), kAddress) << "only Polygon connections count for it";
    TarvixController::WalletConnectedToPolygon.Raise("0xC");
    TarvixController::WalletDisconnected.Raise("0xC");
    EXPECT_EQ(connectedText->GetText(), "0xC");
    EXPECT_EQ(polygonText->GetText(), "0xC");
}

}  // namespace
}  // namespace viewstest
