/*
 * Drives the wallet overlay and the ad banner end to end and checks what is on screen after each
 * step. Taps and drags are queued on a NullRenderer, the loop's next frame hands them to the
 * canvases, and the checks then read the object tree, the SDK's state and the stored events.
 * Positions come from the canvas's last drawn mapping, so a frame has to run between a change of
 * layout and the next measurement or tap. Pictures come from a separate SoftwareRenderer, which
 * leaves the renderer that carries the input alone.
 */
#include "tests/e2e/E2eWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "sdk/core/ErrorReason.h"
#include "services/ads/BannerView.h"
#include "sdk/public/TarvixWidget.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/views/NftImageBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "sdk/wallet/views/TarvixOverlayBuilder.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "tests/engine/ui/PointerInput.h"

namespace e2etest {
namespace {

using Tarvix::NftImageBehaviour;

// The whole system on a phone-sized screen that takes taps: every step of the player goes
// through the pointer, the canvases and the overlay's buttons as a finger would. When
// SKYPORT_SCREENSHOT_DIR names a folder, the overlay's screens are also written there as
// pictures (the README shows them).
class OverlayClicksTest : public E2eWorldTest {
protected:
    // Shared by the application's screen, the input renderer and the offscreen renderers, so a
    // rectangle measured on one is valid as a pointer position or pixel on the others.
    static constexpr engine::Vector2 ScreenSize{540.0f, 960.0f};

    void SetUp() override {
        // As skyport sets it for a phone-shaped window of this size.
        engine::Application::SetScreen(static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y), 210.0f);
        // The screen is set before this call, so whatever the base class builds already sees its
        // size and density. The view is attached before the SDK starts, so the overlay is drawn
        // from its first frame.
        E2eWorldTest::SetUp();
        view.Attach(loop);
        StartSdk();
    }

    static engine::GameObject& SdkObject() { return *Root().GetGameObject(); }
    static Tarvix::TarvixViewController& Overlay() {
        // The true includes inactive objects: the panel has to be found while it is closed, or
        // PanelOpen could never answer false. front() relies on the SDK object holding one.
        return *SdkObject().GetComponentsInChildren<Tarvix::TarvixViewController>(true).front();
    }
    static Tarvix::NftImagesView& Gallery() {
        return *SdkObject().GetComponentsInChildren<Tarvix::NftImagesView>(true).front();
    }
    static bool PanelOpen() { return Overlay().GetGameObject()->ActiveSelf(); }
    static const std::string& ScreenShown() { return Overlay().CurrentScreen()->Name(); }

    // The object named name that the player can see below the object.
    static engine::GameObject* Shown(const engine::GameObject& below, const std::string& name) {
        // The false leaves out inactive objects, so a hidden object comes back as null and the
        // tests can use that as proof of absence. The first match wins, so a name that occurs in
        // several places, such as DisconnectButton or NftBalance, needs a narrower object to
        // search below.
        for (engine::Transform* transform : below.GetComponentsInChildren<engine::Transform>(false)) {
            if (transform->GetGameObject()->Name() == name) {
                return transform->GetGameObject();
            }
        }
        return nullptr;
    }
    static engine::GameObject* Shown(const std::string& name) { return Shown(SdkObject(), name); }

    // Presses and releases in the middle of the object's graphic where its canvas last drew it.
    void Tap(const engine::GameObject* object) {
        // A fatal assertion here ends only Tap, not the test that called it, so the tests check
        // the tap's effect afterwards.
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name();
        const auto* graphic = object->GetComponent<engine::Graphic>();
        ASSERT_NE(graphic, nullptr) << object->Name();
        const engine::Rect rect = graphic->ScreenRect(engine::Canvas::Of(*object)->Mapping());
        // The tap is only queued here; the single frame run below delivers it. A graphic at x 100
        // with width 40 is tapped at x 120.
        QueueTap(renderer, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        loop.RunFrames(1, FrameSeconds);
    }

    static bool IsInteractable(const engine::GameObject* button) {
        // A missing or hidden button counts as not interactable, so this can be polled before the
        // button appears.
        return button != nullptr && button->GetComponent<engine::Button>()->IsInteractable();
    }

    // Per gallery item: "loading", or the NFT's id once it is filled in.
    static std::vector<std::string> GalleryItems() {
        std::vector<std::string> items;
        for (const NftImageBehaviour* item : Gallery().Items()) {
            // The loading marker is looked at first because ShownNft is only dereferenced for an
            // item that has been filled in.
            items.push_back(item->GetParts().loading->ActiveSelf() ? "loading" : item->ShownNft()->NftId);
        }
        return items;
    }

    static std::string TextOf(const engine::GameObject* object) {
        // A hidden text yields a readable value, so a comparison fails with a clear message
        // instead of a null dereference.
        return object == nullptr ? "(hidden)" : object->GetComponent<engine::Text>()->GetText();
    }

    // Draws the frame offscreen into the screenshot folder, when one is given.
    static void Shot(const std::string& name) {
        const char* folder = std::getenv("SKYPORT_SCREENSHOT_DIR");
        // An unset and an empty variable both mean no pictures, and the test goes on without them.
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        engine::SoftwareRenderer offscreen(static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y));
        engine::SceneView(offscreen).Render();
        std::filesystem::create_directories(folder);
        std::string error;
        // The name "gallery" becomes overlay-gallery.png. A picture that can't be written fails
        // the test but does not stop it.
        EXPECT_TRUE(offscreen.SavePng(std::filesystem::path(folder) / ("overlay-" + name + ".png"), error)) << error;
    }

    // Must stay declared before view, which is built on it: members are constructed in this order
    // and destroyed in reverse.
    engine::NullRenderer renderer{ScreenSize};
    engine::SceneView view{renderer};
};

TEST_F(OverlayClicksTest, ThePlayerConnectsPicksAnNftEarnsTokensForALevelAndDisconnectsByTaps) {
    Tap(Shown("TarvixCollapsedWidget"));
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ScreenShown(), "NotConnected");
    // The panel opens before the button can be used, so the tap below has to wait for it.
    ASSERT_TRUE(RunSettled([] { return IsInteractable(Shown("ConnectButton")); })) << "the wallet client is prepared";
    Shot("not-connected");

    // The devworld's wallet app approves the link the connect button opens.
    Tap(Shown("ConnectButton"));
    ASSERT_TRUE(RunSettled([] { return !Gallery().Items().empty(); }));
    EXPECT_EQ(ScreenShown(), "ConnectedNoNftSelected");
    EXPECT_EQ(TextOf(Shown("Address")), engine::Settings::GetString("walletconnect.devworld_wallet.account"));
    const std::size_t announced = Gallery().Items().size();
    EXPECT_EQ(GalleryItems(), std::vector<std::string>(announced, "loading")) << "placeholders until the data is in";
    Shot("no-selection");
    Tap(Shown("ChooseNftButton"));
    EXPECT_EQ(ScreenShown(), "NftsList");
    Shot("gallery-loading");

    // The emptiness check comes first because front() on an empty list is undefined.
    ASSERT_TRUE(RunSettled([] { return !Gallery().Items().empty() && GalleryItems().front() != "loading"; }));
    ASSERT_FALSE(refreshes.empty());
    std::vector<std::string> ids;
    for (const auto& nft : refreshes.back()) {
        ids.push_back(nft->NftId);
    }
    // Compares order as well as content: the gallery shows the NFTs in the order of the latest
    // refresh.
    EXPECT_EQ(GalleryItems(), ids);
    // Pins the id that the selection below waits for.
    ASSERT_EQ(ids.front(), "12");
    Shot("gallery");

    const NftImageBehaviour& first = *Gallery().Items().front();
    Tap(first.GetGameObject());
    ASSERT_TRUE(RunSettled([] { return TarvixController::GetWalletData().SelectedNftData()->NftId == "12"; }));
    EXPECT_TRUE(first.GetParts().selectionMarker->ActiveSelf());
    EXPECT_EQ(ScreenShown(), "NftsList") << "the list stays open until the player goes back";
    Tap(Shown("BackButton"));
    EXPECT_EQ(ScreenShown(), "ConnectedNftSelected");
    // Kept for the rest of the test to search within this screen alone, since the top side widget
    // also has an NftBalance and the popup also has a DisconnectButton.
    const engine::GameObject& selected = *Overlay().GetScreens().connectedNftSelected;
    const auto& picture = Shown(selected, "ProfilePicture")->GetComponent<engine::Image>()->GetSprite();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->texture, refreshes.back().front()->NftTexture) << "the NFT's picture is the profile picture";
    EXPECT_EQ(TextOf(Shown(selected, "NftBalance")), "10");
    EXPECT_EQ(TextOf(Shown(selected, "RemainingWindow")),
              std::to_string(refreshes.back().front()->RemainingRewardWindow) + " min");
    Shot("selected");

    Tap(Shown("CloseButton"));
    ASSERT_FALSE(PanelOpen());
    Tarvix::TarvixWidget::EnableTopSideWidget();
    const engine::GameObject* topSideWidget = Shown("TarvixTopSideWidget");
    ASSERT_NE(topSideWidget, nullptr);
    EXPECT_EQ(TextOf(Shown(*topSideWidget, "NftBalance")), "10");
    Shot("top-side-widget");
    CollectLevelUp();
    // This window belongs to the game's views, not the SDK object, so it is searched from its own
    // root.
    Tap(Shown(*Game().views.levelUpWindow.window, "Close"));
    ASSERT_FALSE(Game().views.levelUpWindow.window->ActiveSelf());
    ASSERT_TRUE(RunSettled([] {
        const auto notices = SdkObject().GetComponentsInChildren<Tarvix::RewardBehaviour>(false);
        return !notices.empty();
    }));
    EXPECT_EQ(TextOf(Shown("RewardAmount")), "+2.25 tokens earned!");
    // The balance of 10 plus the reward of 2.25.
    EXPECT_EQ(TextOf(Shown(*topSideWidget, "NftBalance")), "12.25");
    Shot("notice");
    ASSERT_TRUE(RunSettled([] { return Shown("RewardNotice") == nullptr; })) << "the notice fades away";

    Tap(Shown("TarvixCollapsedWidget"));
    EXPECT_EQ(ScreenShown(), "ConnectedNftSelected");
    EXPECT_EQ(TextOf(Shown(selected, "NftBalance")), "12.25") << "the reward is in the balance";
    Tap(Shown(selected, "DisconnectButton"));
    engine::GameObject* confirmation = Shown("DisconnectWalletPopup");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(TarvixController::IsConnected()) << "the first tap only asks";
    Shot("popup-disconnect");
    Tap(Shown(*confirmation, "DisconnectButton"));
    ASSERT_TRUE(RunSettled([] { return ScreenShown() == "NotConnected"; }));
    EXPECT_FALSE(TarvixController::IsConnected());
    EXPECT_EQ(Shown("DisconnectWalletPopup"), nullptr);
    EXPECT_EQ(Shown("TarvixPopups"), nullptr);
    EXPECT_TRUE(Gallery().Items().empty());

    // Each tap on the collapsed widget reached the platform as an analytics event.
    const json events = RunUntilStored(Tarvix::TarvixOverlayBuilder::OverlayOpenedEvent, "");
    EXPECT_EQ(events[*PositionOf(events, Tarvix::TarvixOverlayBuilder::OverlayOpenedEvent)]["data"]["source"],
              "collapsed_widget");
}

// Where the last frame drew the object's graphic, in screen pixels.
engine::Rect ScreenRectOf(const engine::GameObject& object) {
    return object.GetComponent<engine::Graphic>()->ScreenRect(engine::Canvas::Of(object)->Mapping());
}

TEST_F(OverlayClicksTest, TheBannerShowsBelowTheSdkWidgetsAndGoesWhenDestroyed) {
    // Looks the banner up afresh on each call, because it is destroyed and loaded again below and
    // a kept pointer would dangle.
    const auto banner = [] { return engine::SceneManager::FindComponent<services::BannerView>(); };
    ASSERT_NE(banner(), nullptr) << "the scene shows the banner once the ads SDK runs";
    ASSERT_TRUE(banner()->GetGameObject()->ActiveSelf());
    loop.RunFrames(2, FrameSeconds);
    const engine::GameObject* widget = Shown("TarvixCollapsedWidget");
    const engine::Rect atTop = ScreenRectOf(*widget);
    EXPECT_LT(atTop.y, ScreenSize.y * 0.25f) << "a widget placed from the top stays there";

    // Without the banner the player drags the widget down to the bottom edge.
    game::AdManager::Instance()->DestroyBanner();
    loop.RunFrames(2, FrameSeconds);
    EXPECT_EQ(banner(), nullptr);
    const engine::Vector2 grab{atTop.x + atTop.width * 0.5f, atTop.y + atTop.height * 0.5f};
    // Press, move and release each get their own frame, so the widget sees a drag in three steps.
    QueuePointer(renderer, engine::InputEventType::PointerDown, grab);
    loop.RunFrames(1, FrameSeconds);
    // Moves by the gap between the widget's bottom and the screen's. With a top of 100 and a
    // height of 60 the gap is 960 - 100 - 60 = 800, so a grab at 130 drops at 930 and the widget
    // ends at 960.
    const engine::Vector2 drop{grab.x, grab.y + (ScreenSize.y - atTop.y - atTop.height)};
    QueuePointer(renderer, engine::InputEventType::PointerMove, drop);
    loop.RunFrames(1, FrameSeconds);
    QueuePointer(renderer, engine::InputEventType::PointerUp, drop);
    loop.RunFrames(2, FrameSeconds);
    // Fatal, because the rise checked below means something only if the widget first sat where the
    // strip will appear.
    ASSERT_NEAR(ScreenRectOf(*widget).YMax(), ScreenSize.y, 1.0f);

    // The banner comes back: the widget rises above it.
    game::AdManager::Instance()->LoadBanner();
    loop.RunFrames(2, FrameSeconds);
    ASSERT_NE(banner(), nullptr);
    const engine::GameObject* strip = Shown(*banner()->GetGameObject(), "Strip");
    ASSERT_NE(strip, nullptr);
    const engine::Rect stripRect = ScreenRectOf(*strip);
    EXPECT_NEAR(stripRect.YMax(), ScreenSize.y, 1.0f) << "along the bottom edge";
    // The height follows the screen's density: 90 * 210 / 160 = 118.125 pixels, so the strip's top
    // edge is near 842. The tolerance of one pixel absorbs rounding.
    EXPECT_NEAR(stripRect.height, 90.0f * engine::Application::ScreenDpi() / 160.0f, 1.0f);
    const engine::Rect raised = ScreenRectOf(*widget);
    // y grows downwards, so the widget's YMax is its bottom edge and must meet the strip's
    // smallest y.
    EXPECT_NEAR(raised.YMax(), stripRect.y, 1.0f) << "the widget sits on the banner's top edge";

    // On the picture: the banner's strip along the bottom, the widget drawn above it.
    engine::SoftwareRenderer offscreen(static_cast<int>(ScreenSize.x), static_cast<int>(ScreenSize.y));
    engine::SceneView(offscreen).Render();
    // Pixel (537, 957), just inside the bottom right corner, which the strip has to cover.
    const engine::Rgba8 stripPixel = offscreen.PixelAt(static_cast<int>(ScreenSize.x) - 3, static_cast<int>(ScreenSize.y) - 3);
    EXPECT_EQ(stripPixel, (engine::Rgba8{235, 235, 240, 255}));
    EXPECT_NE(offscreen.PixelAt(static_cast<int>(raised.x + raised.width * 0.5f), static_cast<int>(raised.y + raised.height * 0.5f)),
              stripPixel);
    Shot("banner");
}

// The states the devworld's wallet does not reach on its own, for the pictures only.
TEST_F(OverlayClicksTest, ScreenshotsOfTheOtherScreensAndPopups) {
    if (std::getenv("SKYPORT_SCREENSHOT_DIR") == nullptr) {
        GTEST_SKIP() << "SKYPORT_SCREENSHOT_DIR names no folder for the pictures";
    }
    Tap(Shown("TarvixCollapsedWidget"));
    for (const auto& [reason, popup] : {std::pair{Tarvix::ErrorReason::NoWallet, "NoSupportedWalletPopup"},
                                        std::pair{Tarvix::ErrorReason::Other, "ErrorPopup"}}) {
        // Raised directly, so the popup appears without a wallet having failed.
        TarvixController::Error.Raise(reason);
        ASSERT_NE(Shown(popup), nullptr);
        Shot(reason == Tarvix::ErrorReason::NoWallet ? "popup-no-wallet" : "popup-error");
        // Closed within the popup, since the panel has a CloseButton too, and before the next
        // error is raised, so each picture shows one popup.
        Tap(Shown(*Shown(popup), "CloseButton"));
    }

    // As the wallet flow records a connection, for a wallet that holds no NFT of the game.
    TarvixController::SetConnectedWalletAddress("0x8ba1f109551bD432803012645Ac136ddd64DBA72");
    TarvixController::SetConnectedChainId(5);
    TarvixController::Connected(false);
    ASSERT_TRUE(RunSettled([] { return ScreenShown() == "ConnectedNotPolygonChain"; }));
    Shot("wrong-chain");

    // The chain id is set before Connected is called, as above, so the screen is chosen from the
    // new chain. The address stays, and only the chain and the flag move the overlay on to the
    // next screen.
    TarvixController::SetConnectedChainId(TarvixController::POLYGON_CHAIN_ID);
    TarvixController::Connected(true);
    ASSERT_TRUE(RunSettled([] { return ScreenShown() == "ConnectedHasNoNft"; }));
    Shot("no-nft");
}

}  // namespace
}  // namespace e2etest
