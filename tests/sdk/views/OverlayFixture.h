#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/wallet/views/TarvixViewController.h"

namespace viewstest {

// Finds the overlay's parts in a copy of the SDK's resource and taps its buttons as the pointer does.
struct OverlayParts {
    explicit OverlayParts(engine::GameObject& sdkObject);

    // The button of the first behaviour T below the object, active or not.
    template <typename T>
    static engine::Button& ButtonOf(const engine::GameObject& below) {
        const auto behaviours = below.GetComponentsInChildren<T>(true);
        EXPECT_FALSE(behaviours.empty());
        return *behaviours.front()->GetGameObject()->template GetComponent<engine::Button>();
    }
    static void Tap(engine::Button& button) { button.OnPointerClick({}); }

    bool IsOpen() const { return viewController->GetGameObject()->ActiveSelf(); }
    // The screens that are active, by name; exactly one while the panel shows a screen.
    std::vector<std::string> ActiveScreens() const;

    Tarvix::TarvixViewController* viewController = nullptr;
    engine::GameObject* sdkObject = nullptr;
    engine::Button* collapsedWidget = nullptr;
};

// A copy of the SDK's resource in the scene, as the SDK makes it, with no platform behind it: the
// root never logs in, so the test initialises the view controller itself. Frames of 1/8 s.
class OverlayFixture : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 0.125;

    void SetUp() override;

    engine::FrameLoop loop;
    std::unique_ptr<OverlayParts> overlay;
};

}  // namespace viewstest
