/*
 * Checks how the game's banner and top-side widget calls behave before login, while logged in and
 * during a new login. Banner calls made too early are held and run once the SDK is ready, with a
 * later call replacing an earlier one, whereas early widget calls are dropped. Probe components in
 * the scene note the positions they are given, and a subscription collects the widget states.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "sdk/core/IMovableForBanner.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixWidget.h"
#include "tests/sdk/core/SdkStartupFixture.h"

namespace analyticstest {
namespace {

using Tarvix::TarvixController;
using Tarvix::TarvixWidget;
using Tarvix::TKPlatformController;

// An overlay element that records where the banner calls put it.
class MovableProbe : public engine::ComponentOf<MovableProbe>, public Tarvix::IMovableForBanner {
public:
    // The height is stored as it came, so tests can compare y directly with the value passed to
    // AdjustHeightForBanner.
    void AdjustPosition(float bannerHeight) override { y = bannerHeight; }
    void ResetPosition() override {
        y = 0.0f;
        ++resets;
    }

    float y = 0.0f;
    int resets = 0;
};

// Two movable elements in the scene before the game's first banner call.
class TarvixWidgetTest : public sdktest::SdkStartupFixture {
protected:
    // Places the elements in the scene ahead of StartApp, so a held call that runs at start-up has
    // something to move.
    void SetUp() override {
        SdkStartupFixture::SetUp();
        first = engine::GameObject::Create("Widgets")->AddComponent<MovableProbe>();
        second = engine::GameObject::Create("Gallery")->AddComponent<MovableProbe>();
        TarvixWidget::ChangeTopSideWidgetStatus.Subscribe([this](bool enabled) { widgetStatus.push_back(enabled); });
    }

    void StartSdk() {
        StartApp();
        ASSERT_TRUE(RunUntil([] { return TarvixController::IsSdkInitialized(); }));
    }

    // Plain pointers to components owned by their game objects. Once a test destroys the object,
    // the pointer must not be used again.
    MovableProbe* first = nullptr;
    MovableProbe* second = nullptr;
    std::vector<bool> widgetStatus;
};

TEST_F(TarvixWidgetTest, ABannerAdjustmentBeforeLoginIsHeldAndRunsWhenTheSdkIsReady) {
    TarvixWidget::AdjustHeightForBanner(150.0f);
    EXPECT_TRUE(log.Contains(
        "[TarvixSDK] Tarvix not initialized yet, holding AdjustHeightForBanner to run after initialization"));
    EXPECT_EQ(first->y, 0.0f);
    // Destroyed between the held call and its run, so the elements must be looked up or checked
    // when the call runs, not trusted from when it was made.
    engine::Object::DestroyImmediate(second->GetGameObject());

    StartSdk();
    EXPECT_EQ(first->y, 150.0f) << "a destroyed element is skipped, the others move";

    TarvixWidget::AdjustHeightForBanner(90.0f);
    EXPECT_EQ(first->y, 90.0f) << "once logged in, calls run at once";
}

TEST_F(TarvixWidgetTest, OnlyTheLatestHeldBannerCallRuns) {
    TarvixWidget::AdjustHeightForBanner(150.0f);
    TarvixWidget::ResetTarvixUI();
    EXPECT_TRUE(log.Contains("[TarvixSDK] Tarvix not initialized yet, holding ResetTarvixUI to run after initialization"));

    StartSdk();
    for (const MovableProbe* probe : {first, second}) {
        EXPECT_EQ(probe->y, 0.0f);
        // A y of 0 is also the starting value; the reset count is what shows that the held call
        // really ran, and ran once.
        EXPECT_EQ(probe->resets, 1);
    }
}

TEST_F(TarvixWidgetTest, ABannerCallDuringAReLoginIsHeldAndNeverRuns) {
    StartSdk();
    // Reopening the transport drops the login while the SDK has already been initialized, so the
    // call below falls into a time when it is held again.
    TKPlatformController::OpenTransport();  // what an expired session does
    ASSERT_FALSE(TKPlatformController::LoggedIn());
    TarvixWidget::AdjustHeightForBanner(150.0f);
    // The first login came from StartSdk, so a count of 2 marks the end of the new one. The
    // elements still at 0 show that it did not release the held call.
    ASSERT_TRUE(RunUntil([&] { return loggedIn == 2; }));

    EXPECT_EQ(first->y, 0.0f);
    EXPECT_EQ(second->y, 0.0f);
}

TEST_F(TarvixWidgetTest, TheTopSideWidgetChangesOnlyOnceTheTransportIsOpen) {
    TarvixWidget::EnableTopSideWidget();
    EXPECT_TRUE(log.Contains("[TarvixSDK]|[TarvixWidget] Drelt Platform not initialized yet."));
    EXPECT_TRUE(widgetStatus.empty());

    StartSdk();
    EXPECT_TRUE(widgetStatus.empty()) << "calls before the transport opened are not held";
    TarvixWidget::EnableTopSideWidget();
    TarvixWidget::DisableTopSideWidget();
    EXPECT_EQ(widgetStatus, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace analyticstest
