/*
 * Checks the overlay's smaller parts: the object kept across scene loads, the top side widget, the
 * fading reward notice, the draggable collapsed widget, the loading icon and the address lines.
 * Most tests build on the fixture's copy, initialise its view controller, then set the
 * controller's static state and raise events by hand, as no platform runs behind it. Timing rests
 * on the fixed frame of 0.125 s, so durations and angles can be worked out exactly in frames. The
 * drag tests add a renderer without output and queue pointer events, which the next frame
 * delivers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/Text.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixWidget.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/views/DontDestroyOnLoad.h"
#include "sdk/wallet/views/InfiniteRotateBehaviour.h"
#include "sdk/wallet/views/NftImageBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "sdk/wallet/views/TarvixOverlayBuilder.h"
#include "sdk/wallet/views/TarvixTopSideWidget.h"
#include "sdk/wallet/views/WalletAddressTextBehaviours.h"
#include "tests/sdk/views/OverlayFixture.h"
#include "tests/engine/ui/PointerInput.h"

namespace viewstest {
namespace {

using Tarvix::TarvixController;

constexpr const char* kAddress = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

// The active object named name below the object, or null.
const engine::GameObject* ShownChild(const engine::GameObject& below, const std::string& name) {
    // The search takes active objects only and returns the first match, or null when the name is
    // absent or hidden. The hierarchy check matters because an object's own flag can be set while
    // a parent is hidden.
    for (const engine::Transform* transform : below.GetComponentsInChildren<engine::Transform>(false)) {
        if (transform->GetGameObject()->Name() == name && transform->GetGameObject()->ActiveInHierarchy()) {
            return transform->GetGameObject();
        }
    }
    return nullptr;
}

TEST(DontDestroyOnLoadTest, TheFirstCopySurvivesSceneLoadsAndACopyFromALaterSceneDestroysItself) {
    engine::FrameLoop loop;
    // Both scenes create the same two objects, so every load brings another Keeper that competes
    // with the surviving one.
    for (const char* scene : {"First", "Second"}) {
        engine::SceneManager::RegisterScene(scene, [] {
            engine::GameObject::Create("Keeper")->AddComponent<Tarvix::DontDestroyOnLoad>();
            engine::GameObject::Create("SceneOnly");
        });
    }
    engine::SceneManager::LoadScene("First");
    // Held weakly because the object's survival is what is being tested; a plain pointer could not
    // tell a destroyed object from a living one.
    const engine::WeakRef<engine::GameObject> first(engine::SceneManager::Find("Keeper"));
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_EQ(Tarvix::DontDestroyOnLoad::Instance(), first->GetComponent<Tarvix::DontDestroyOnLoad>());

    // The second round returns to the scene the survivor came from, whose loader makes a Keeper
    // again. The frame lets the newcomer's destruction take effect before the search. Comparing
    // with a list of one proves both that the original is still there and that no other copy is,
    // while SceneOnly shows that the loader ran.
    for (const char* scene : {"Second", "First"}) {
        engine::SceneManager::LoadScene(scene);
        loop.RunFrames(1, 0.125);
        EXPECT_EQ(engine::SceneManager::FindComponents<Tarvix::DontDestroyOnLoad>(),
                  std::vector<Tarvix::DontDestroyOnLoad*>{first->GetComponent<Tarvix::DontDestroyOnLoad>()})
            << "after loading " << scene;
        EXPECT_NE(engine::SceneManager::Find("SceneOnly"), nullptr);
    }
}

TEST(DontDestroyOnLoadTest, ANestedObjectIsReportedAndStaysWithItsScene) {
    // The capture must exist before the component is added, or a message logged while it is being
    // added would be missed.
    engine::LogCapture log;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* child = engine::GameObject::Create("Child", parent->GetTransform());
    child->AddComponent<Tarvix::DontDestroyOnLoad>();
    EXPECT_TRUE(log.Contains("DontDestroyOnLoad needs a root object"));
    EXPECT_FALSE(child->IsPersistent());
    EXPECT_EQ(Tarvix::DontDestroyOnLoad::Instance(), nullptr);
}

using TopSideWidgetTest = OverlayFixture;

TEST_F(TopSideWidgetTest, TheGameShowsAndHidesTheWidgetWhichShowsTheSelectedNftsBalanceUntilTheOverlayIsDisposed) {
    const auto widgets = overlay->sdkObject->GetComponentsInChildren<Tarvix::TarvixTopSideWidget>(true);
    ASSERT_EQ(widgets.size(), 1u);
    const engine::GameObject& widget = *widgets.front()->GetGameObject();
    Tarvix::TarvixWidget::ChangeTopSideWidgetStatus.Raise(true);
    EXPECT_FALSE(widget.ActiveSelf()) << "it starts hidden, and only the initialised overlay listens";

    overlay->viewController->Init();
    Tarvix::TarvixWidget::ChangeTopSideWidgetStatus.Raise(true);
    ASSERT_TRUE(widget.ActiveSelf());
    EXPECT_FALSE(overlay->IsOpen()) << "the widget is not the panel";
    EXPECT_NE(ShownChild(widget, "ChooseNftHint"), nullptr);
    EXPECT_EQ(ShownChild(widget, "NftBalance"), nullptr);

    // The selection is both stored and announced, so the widget meets the same NFT whether it
    // reads the wallet data or the event's argument.
    auto nft = std::make_shared<Tarvix::NftData>();
    nft->NftId = "12";
    nft->NftBalance = "10";
    TarvixController::GetWalletData().SetSelectedNftData(nft);
    TarvixController::NftSelected.Raise(nft);
    const engine::GameObject* balance = ShownChild(widget, "NftBalance");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->GetComponent<engine::Text>()->GetText(), "10");
    EXPECT_EQ(ShownChild(widget, "ChooseNftHint"), nullptr);

    Tarvix::TarvixWidget::ChangeTopSideWidgetStatus.Raise(false);
    EXPECT_FALSE(widget.ActiveSelf());
    // The widget is shown again before Dispose so that the hide request that follows has something
    // to change. Were it already hidden, an ignored request and an obeyed one would look the same.
    Tarvix::TarvixWidget::ChangeTopSideWidgetStatus.Raise(true);
    overlay->viewController->Dispose();
    Tarvix::TarvixWidget::ChangeTopSideWidgetStatus.Raise(false);
    EXPECT_TRUE(widget.ActiveSelf()) << "a disposed overlay no longer listens";
}

struct NoticeSetting {
    // The setting as raw text, so that unusable input such as a word can be given too.
    const char* value;
    float expectedSeconds;
    // Whether the log must hold the message about a positive number. A value can fall back to the
    // default without it.
    bool reported;
};

void PrintTo(const NoticeSetting& setting, std::ostream* out) { *out << '"' << setting.value << '"'; }

class RewardNoticeSettingTest : public OverlayFixture, public ::testing::WithParamInterface<NoticeSetting> {
protected:
    // The setting goes in before the base class instantiates the overlay, so that the overlay is
    // made with it already in place.
    void SetUp() override {
        engine::Settings::Set(Tarvix::TarvixOverlayBuilder::RewardNoticeSecondsSetting, GetParam().value);
        OverlayFixture::SetUp();
    }

    // As a member it is constructed before SetUp runs, so it also catches what is logged while the
    // overlay is being made.
    engine::LogCapture log;
};

TEST_P(RewardNoticeSettingTest, TheNoticeFadesOutInTheSettingsSecondsAndAnUnusableValueIsReported) {
    overlay->viewController->Init();
    Tarvix::TarvixDataController::RewardsForLevelReceived.Raise("12.25", "2.25");
    // Evaluated afresh at each call, since notices come and go between frames. Inactive ones are
    // found by the search but left out of the result.
    const auto notices = [this] {
        std::vector<const Tarvix::RewardBehaviour*> shown;
        for (const Tarvix::RewardBehaviour* notice :
             overlay->sdkObject->GetComponentsInChildren<Tarvix::RewardBehaviour>(true)) {
            if (notice->GetGameObject()->ActiveSelf()) {
                shown.push_back(notice);
            }
        }
        return shown;
    };
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_FLOAT_EQ(notices().front()->DurationSeconds(), GetParam().expectedSeconds);
    EXPECT_EQ(log.Contains("tarvix.reward_notice_seconds must be a positive number"), GetParam().reported);

    // Counts the frames that the notice should last: 4.5 s at 0.125 s is 36, so it must still show
    // after 35 and be gone after the next. Rounding guards against a quotient just below a whole
    // number, and each expected duration must be a multiple of the frame.
    const int frames = static_cast<int>(std::lround(GetParam().expectedSeconds / FrameSeconds));
    loop.RunFrames(frames - 1, FrameSeconds);
    EXPECT_EQ(notices().size(), 1u) << "still fading";
    loop.RunFrames(1, FrameSeconds);
    EXPECT_TRUE(notices().empty());
}

// The usable values differ from the default of 2.5, so a setting that was ignored would fail. Zero
// and the negative number fall back to 2.5 and are reported.
INSTANTIATE_TEST_SUITE_P(Values, RewardNoticeSettingTest,
                         ::testing::Values(NoticeSetting{"1", 1.0f, false}, NoticeSetting{"4.5", 4.5f, false},
                                           NoticeSetting{"0", 2.5f, true}, NoticeSetting{"-3", 2.5f, true},
                                           // Not a number: the shipped default decides.
                                           NoticeSetting{"soon", 2.5f, false}));

// The overlay drawn on a screen of the given size, taking pointer events as a finger gives them.
struct ScreenCase {
    engine::Vector2 size;
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.size.x << "x" << screen.size.y; }

class OverlayOnScreenTest : public OverlayFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The view is attached and the controller initialised before the frame runs, so the overlay
    // has been through one frame with the view when a test first asks for the widget's place.
    void SetUp() override {
        OverlayFixture::SetUp();
        view.Attach(loop);
        overlay->viewController->Init();
        loop.RunFrames(1, FrameSeconds);
    }

    void Queue(engine::InputEventType type, engine::Vector2 at) { QueuePointer(renderer, type, at); }

    // The middle of the widget in screen coordinates, passed through its canvas's mapping, which
    // is the space pointer events use. It is worked out at each call and so follows the widget
    // after a drag.
    engine::Vector2 WidgetCentre() const {
        const auto* graphic = overlay->collapsedWidget->GetGameObject()->GetComponent<engine::Graphic>();
        const engine::Rect rect = graphic->ScreenRect(engine::Canvas::Of(*graphic->GetGameObject())->Mapping());
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }

    // Must be declared before the view, which is constructed with it: members are built in this
    // order and destroyed in reverse.
    engine::NullRenderer renderer{GetParam().size};
    engine::SceneView view{renderer};
};

TEST_P(OverlayOnScreenTest, DraggingTheWidgetMovesItWithTheFingerAtAnyScreenScaleAndOpensNothing) {
    auto* rect = overlay->collapsedWidget->GetGameObject()->GetComponent<engine::RectTransform>();
    const engine::Vector2 before = rect->AnchoredPosition();
    const engine::Vector2 press = WidgetCentre();
    // Each position is measured from the press and not from the previous move, so the whole drag
    // is 50 by 30 and not the sum of the two steps. All four events are handled in the single
    // frame below.
    Queue(engine::InputEventType::PointerDown, press);
    Queue(engine::InputEventType::PointerMove, press + engine::Vector2{20.0f, 10.0f});
    Queue(engine::InputEventType::PointerMove, press + engine::Vector2{50.0f, 30.0f});
    Queue(engine::InputEventType::PointerUp, press + engine::Vector2{50.0f, 30.0f});
    loop.RunFrames(1, FrameSeconds);

    // The reference layout is 1920 units high, matched to the screen's height; screen y runs down.
    const float unitsPerPoint = 1920.0f / GetParam().size.y;
    // Anchored positions are in layout units with y running up, hence the factor and the minus
    // sign. On a screen 960 high the factor is 2, so the drag gives 100 and -60; at 2560 it is
    // 0.75, giving 37.5 and -22.5.
    const engine::Vector2 moved = rect->AnchoredPosition() - before;
    EXPECT_NEAR(moved.x, 50.0f * unitsPerPoint, 1e-3f);
    EXPECT_NEAR(moved.y, -30.0f * unitsPerPoint, 1e-3f);
    EXPECT_FALSE(overlay->IsOpen()) << "a drag is not a tap";

    // Asked for again because the widget has moved; a tap at the old place could miss it.
    const engine::Vector2 tap = WidgetCentre();
    EXPECT_NEAR(tap.x, press.x + 50.0f, 0.5f) << "the widget stayed under the finger";
    Queue(engine::InputEventType::PointerDown, tap);
    Queue(engine::InputEventType::PointerUp, tap);
    loop.RunFrames(1, FrameSeconds);
    EXPECT_TRUE(overlay->IsOpen()) << "a tap still opens the panel";
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayOnScreenTest,
                         ::testing::Values(ScreenCase{{540.0f, 960.0f}}, ScreenCase{{1080.0f, 1920.0f}},
                                           ScreenCase{{1440.0f, 2560.0f}}),
                         [](const auto& info) {
                             // Whole numbers joined by an x keep the name to letters and digits,
                             // as GoogleTest requires of a test name.
                             return std::to_string(static_cast<int>(info.param.size.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.size.y));
                         });

using OverlayResourceTest = OverlayFixture;

TEST_F(OverlayResourceTest, ThePlaceholdersLoadingIconTurnsClockwiseAtItsSpeedEveryFrame) {
    overlay->viewController->Init();
    TarvixController::SetConnectedWalletAddress(kAddress);
    TarvixController::SetConnectedChainId(TarvixController::POLYGON_CHAIN_ID);
    TarvixController::Connected(true);
    loop.RunFrames(2, FrameSeconds);
    OverlayParts::Tap(*overlay->collapsedWidget);
    overlay->viewController->OpenPanel(overlay->viewController->GetScreens().nftsList);
    // Announces a count of two without any NFT data, so the gallery has two items to fill and the
    // first can be examined while its loading icon is there.
    Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(2);
    const auto* gallery = overlay->sdkObject->GetComponentsInChildren<Tarvix::NftImagesView>(true).front();
    ASSERT_EQ(gallery->Items().size(), 2u);
    const auto spinners =
        gallery->Items().front()->GetGameObject()->GetComponentsInChildren<Tarvix::InfiniteRotateBehaviour>(true);
    ASSERT_EQ(spinners.size(), 1u);

    // The frames' smoothed time settles on the fixed step.
    loop.RunFrames(8, FrameSeconds);
    const engine::Quaternion before = spinners.front()->GetTransform()->LocalRotation();
    loop.RunFrames(1, FrameSeconds);
    const engine::Quaternion after = spinners.front()->GetTransform()->LocalRotation();
    // The rotation added by one frame alone, whatever angle the icon had reached before.
    const engine::Quaternion turn = after * engine::Quaternion::Inverse(before);
    // For a turn about z, the quaternion's z is the sine and its w the cosine of half the angle.
    // Their product has the sign of the turn, and it stays the same if both components are
    // negated, which describes the same rotation.
    EXPECT_LT(turn.z * turn.w, 0.0f) << "clockwise as the player sees it";
    // Twice the arcsine recovers the angle: 300 degrees per second over 0.125 s is 37.5 degrees,
    // within half a degree.
    EXPECT_NEAR(std::abs(2.0f * std::asin(turn.z)) * 180.0f / std::numbers::pi_v<float>, 300.0f * FrameSeconds, 0.5f);
}

TEST_F(OverlayResourceTest, ConnectedScreensShowTheAddressWhichOutlivesTheConnectionWhileTheConnectedDotFollowsIt) {
    overlay->viewController->Init();
    const engine::GameObject& widget = *overlay->collapsedWidget->GetGameObject();
    EXPECT_EQ(ShownChild(widget, "ConnectedDot"), nullptr);
    // The marker in brackets keeps a line that is not shown apart from one that is shown but
    // empty.
    const auto addressOn = [this](const engine::GameObject* screen) {
        const engine::GameObject* line = ShownChild(*screen, "Address");
        return line == nullptr ? std::string("(hidden)") : line->GetComponent<engine::Text>()->GetText();
    };
    const Tarvix::TarvixViewController::Screens& screens = overlay->viewController->GetScreens();

    TarvixController::SetConnectedWalletAddress(kAddress);
    // A connection off Polygon: the chain is stored first and Connected is then told false, where
    // the Polygon connection further down passes true.
    TarvixController::SetConnectedChainId(5);
    TarvixController::Connected(false);
    loop.RunFrames(2, FrameSeconds);
    OverlayParts::Tap(*overlay->collapsedWidget);
    EXPECT_EQ(addressOn(screens.connectedNotPolygonChain), kAddress);
    EXPECT_EQ(ShownChild(widget, "ConnectedDot"), nullptr) << "the dot is for Polygon connections";

    // The address is not set again, so this screen must show the one stored for the first
    // connection.
    TarvixController::SetConnectedChainId(TarvixController::POLYGON_CHAIN_ID);
    TarvixController::Connected(true);
    loop.RunFrames(2, FrameSeconds);
    OverlayParts::Tap(*overlay->collapsedWidget);
    EXPECT_EQ(addressOn(screens.connectedNoNftSelected), kAddress);
    EXPECT_NE(ShownChild(widget, "ConnectedDot"), nullptr);

    TarvixController::Disconnected();
    loop.RunFrames(2, FrameSeconds);
    EXPECT_EQ(ShownChild(widget, "ConnectedDot"), nullptr);
    EXPECT_EQ(overlay->ActiveScreens(), std::vector<std::string>{"NotConnected"});
    // Both screens are hidden by now, so ShownChild would find nothing. The text is reached
    // through its behaviour with inactive objects included.
    for (const engine::GameObject* screen : {screens.connectedNoNftSelected, screens.connectedNotPolygonChain}) {
        EXPECT_EQ(screen->GetComponentsInChildren<Tarvix::ConnectedWalletTextBehaviour>(true)
                      .front()
                      ->GetGameObject()
                      ->GetComponentInChildren<engine::Text>(true)
                      ->GetText(),
                  kAddress)
            << screen->Name() << " keeps the last address";
    }
}

}  // namespace
}  // namespace viewstest
