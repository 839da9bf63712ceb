/*
 * Drives a ScrollRect with queued pointer events and checks where its content ends up. The fixture
 * builds a masked viewport with taller content, and each drag is spread over several frames of the
 * loop so that the scroll sees movement over time. Inertia is switched off for all but the last
 * test, which lets the content's position be compared with the exact drag distance.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEventType;

// A 400 x 300 viewport at the screen's centre (screen y 330..630) and 1000 units of content
// hanging from its top.
class ScrollRectTest : public testing::Test, public UiFixture {
protected:
    // The content is anchored and pivoted at the viewport's top edge, so an anchored y of 0 means
    // scrolled to the top and larger values mean moved up. The range is 1000 - 300 = 700 units.
    ScrollRectTest() {
        auto* viewportImage = AddImage("Viewport", {0.0f, 0.0f}, {400.0f, 300.0f});
        viewport = viewportImage->GetGameObject();
        viewport->AddComponent<engine::RectMask>();
        auto* contentObject = engine::GameObject::Create("Content", viewport->GetTransform());
        content = contentObject->AddComponent<engine::RectTransform>();
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 1000.0f});
        scroll = viewport->AddComponent<engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetInertia(false);
    }

    void Drag(float fromY, float toY) {
        Pointer(InputEventType::PointerDown, 270.0f, fromY);
        loop.RunFrames(1, Frame);
        // Dragging from 600 to 400 moves -50 a frame: 550, 500, 450, 400. Screen y grows
        // downwards, so this is an upward drag.
        const float step = (toY - fromY) / 4.0f;
        for (int i = 1; i <= 4; ++i) {
            Pointer(InputEventType::PointerMove, 270.0f, fromY + step * static_cast<float>(i));
            loop.RunFrames(1, Frame);
        }
        Pointer(InputEventType::PointerUp, 270.0f, toY);
        loop.RunFrames(1, Frame);
    }

    // An item of the list, placed from the content's top.
    engine::Image* AddItem(float fromTop) {
        auto* item = AddImage("Item", {0.0f, -fromTop}, {300.0f, 80.0f}, content->GetGameObject());
        auto* rect = item->GetRectTransform();
        // With the anchors at the content's top, the position set above counts from there to the
        // item's centre.
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        return item;
    }

    engine::GameObject* viewport = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DraggingUpMovesTheContentUpByTheSameDistance) {
    Drag(600.0f, 400.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 200.0f / 700.0f, 1e-4f);
}

TEST_F(ScrollRectTest, TheContentStopsAtBothEnds) {
    Drag(400.0f, 600.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
    // Three drags of 280 add up to 840, more than the 700 available; two would reach only 560.
    Drag(620.0f, 340.0f);
    Drag(620.0f, 340.0f);
    Drag(620.0f, 340.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 700.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewportStaysAtTheTop) {
    content->SetSizeDelta({0.0f, 100.0f});
    Drag(600.0f, 400.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonInTheContentScrollsWithoutClicking) {
    int clicks = 0;
    auto* item = AddItem(100.0f);
    item->GetGameObject()->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    // The content follows the pointer, so the item's centre moves from 430 to 380 and the release
    // still lands on the button. Only the drag itself can prevent the click, and the tap
    // afterwards shows that the button works.
    Drag(430.0f, 380.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->AnchoredPosition().y, 50.0f, 1e-3f);
    Tap(270.0f, 380.0f);
    EXPECT_EQ(clicks, 1);
}

// Screen y 830 is still on the 960 pixel screen, so it is the mask, ending at 630, that must stop
// the tap.
TEST_F(ScrollRectTest, ContentOutsideTheViewportTakesNoTaps) {
    int clicks = 0;
    auto* item = AddItem(500.0f);
    item->GetGameObject()->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    // The item is centred 500 below the viewport's top, at screen y 830: beyond the mask.
    Tap(270.0f, 830.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, WithInertiaTheContentGlidesOnAfterTheDragAndSlowsDown) {
    scroll->SetInertia(true);
    Drag(600.0f, 560.0f);
    const float afterDrag = content->AnchoredPosition().y;
    loop.RunFrames(10, Frame);
    const float glided = content->AnchoredPosition().y - afterDrag;
    EXPECT_GT(glided, 1.0f);
    loop.RunFrames(600, Frame);
    // An exact zero is expected: the slowing must end in a full stop, not in an ever smaller
    // speed.
    EXPECT_EQ(scroll->Velocity(), 0.0f);
}

}  // namespace
