/*
 * Loads the SDK's resource, instantiates a copy and looks up its view controller and the collapsed
 * widget's button, so that tests can drive the overlay and read which screens are active. SetUp
 * registers the load hooks before it loads, and runs one frame before the test begins.
 */
#include "tests/sdk/views/OverlayFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "sdk/core/TarvixController.h"
#include "sdk/public/TarvixStartup.h"
#include "sdk/wallet/views/TarvixCollapsedWidget.h"

namespace viewstest {

OverlayParts::OverlayParts(engine::GameObject& sdk) : sdkObject(&sdk) {
    const auto controllers = sdk.GetComponentsInChildren<Tarvix::TarvixViewController>(true);
    EXPECT_EQ(controllers.size(), 1u);
    viewController = controllers.empty() ? nullptr : controllers.front();
    collapsedWidget = &ButtonOf<Tarvix::TarvixCollapsedWidget>(sdk);
}

std::vector<std::string> OverlayParts::ActiveScreens() const {
    const Tarvix::TarvixViewController::Screens& screens = viewController->GetScreens();
    std::vector<std::string> active;
    // The result keeps this list's order, so an expectation on several names must too. Every
    // screen is dereferenced, so none may be null.
    for (const engine::GameObject* screen :
         {screens.notConnected, screens.connectedNoNftSelected, screens.connectedNotPolygonChain,
          screens.connectedNftSelected, screens.connectedHasNoNft, screens.nftsList}) {
        if (screen->ActiveSelf()) {
            active.push_back(screen->Name());
        }
    }
    return active;
}

void OverlayFixture::SetUp() {
    Tarvix::RegisterLoadHooks();
    const engine::GameObject* resource = engine::Resources::Load(Tarvix::TarvixController::ResourcePath);
    ASSERT_NE(resource, nullptr);
    overlay = std::make_unique<OverlayParts>(*engine::Object::Instantiate(*resource));
    ASSERT_NE(overlay->viewController, nullptr);
    loop.RunFrames(1, FrameSeconds);
}

}  // namespace viewstest
