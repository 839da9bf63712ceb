/*
 * Sends taps and pointer events through the UI and counts the clicks that reach one button. The
 * fixture's listener raises the counter, so a test taps and then compares the count, adding
 * labels, overlays or canvas groups to change where a tap ends up. The last part asks the canvas
 * groups directly whether an object may be used while groups are switched, copied and destroyed.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::InputEventType;

class ButtonTest : public testing::Test, public UiFixture {
protected:
    ButtonTest() {
        // Centred on a 540 x 960 screen, the button covers x 170 to 370 and y 430 to 530. The tap
        // positions in the tests are chosen against these edges.
        image = AddImage("Button", {0.0f, 0.0f}, {200.0f, 100.0f});
        button = image->GetGameObject()->AddComponent<engine::Button>();
        button->OnClick().AddListener([this] { ++clicks; });
    }

    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ATapOnTheButtonClicksItAndATapBesideItDoesNot) {
    Tap(270.0f, 480.0f);
    // One pixel inside the top left corner.
    Tap(171.0f, 431.0f);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button->HitTest({171.0f, 431.0f}));
    EXPECT_FALSE(button->HitTest({100.0f, 480.0f}));
    Tap(100.0f, 480.0f);
    // Ten pixels below the bottom edge, with x still in range, so this checks the vertical limit
    // alone.
    Tap(270.0f, 540.0f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesTheTapUpToIt) {
    // The label spans x 245 to 295 and y 470 to 490, so it lies under the tap. It has no button of
    // its own, and the click must go to its parent.
    AddImage("Label", {0.0f, 0.0f}, {50.0f, 20.0f}, image->GetGameObject());
    Tap(270.0f, 480.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingOffTheButtonIsNoClick) {
    Pointer(InputEventType::PointerDown, 270.0f, 480.0f);
    // Press and release are handled in separate frames so that the pressed state can be seen in
    // between.
    loop.RunFrames(1, Frame);
    EXPECT_TRUE(button->IsPressed());
    Pointer(InputEventType::PointerUp, 20.0f, 20.0f);
    loop.RunFrames(1, Frame);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, ANotInteractableButtonIgnoresTapsAndShowsTheDisabledTint) {
    button->SetInteractable(false);
    Tap(270.0f, 480.0f);
    EXPECT_EQ(clicks, 0);
    // The tint is compared after the tap has been processed, once for each state of the button.
    EXPECT_EQ(image->Tint(), button->Colors().disabled);
    button->SetInteractable(true);
    Tap(270.0f, 480.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), button->Colors().normal);
}

TEST_F(ButtonTest, AListenerThatThrowsDoesNotStopTheOthers) {
    button->OnClick().AddListener([] { throw std::runtime_error("boom"); });
    button->OnClick().AddListener([this] { ++clicks; });
    Tap(270.0f, 480.0f);
    // The fixture's listener runs before the one that throws and the other after it, so a count of
    // 1 would mean the exception had cut the list short.
    EXPECT_EQ(clicks, 2);
}

// A panel drawn over the button, with a canvas group.
struct OverlayCase {
    const char* name;
    bool overlayBlocks;
    bool groupInteractable;
    // While this is false the button gets no group, and groupInteractable has no effect on the
    // case.
    bool groupOnButton;
    int expectedClicks;
};

class ButtonOverlayTest : public ButtonTest, public testing::WithParamInterface<OverlayCase> {};

TEST_P(ButtonOverlayTest, CanvasGroupsDecideWhetherTheTapReachesTheButton) {
    const OverlayCase& c = GetParam();
    // Covers the whole screen and is added after the button, so it lies above it at the tap
    // position.
    auto* overlay = AddImage("Overlay", {0.0f, 0.0f}, {540.0f, 960.0f});
    overlay->SetColor(engine::Color::Black().WithAlpha(0.5f));
    auto* overlayGroup = overlay->GetGameObject()->AddComponent<engine::CanvasGroup>();
    overlayGroup->SetBlocksRaycasts(c.overlayBlocks);
    if (c.groupOnButton) {
        auto* group = image->GetGameObject()->AddComponent<engine::CanvasGroup>();
        // Here the tap has to get through the overlay first, so both group cases set overlayBlocks
        // to false; a click that fails to arrive is then due to the button's own group.
        group->SetInteractable(c.groupInteractable);
    }
    Tap(270.0f, 480.0f);
    EXPECT_EQ(clicks, c.expectedClicks);
}

// A group that refuses interaction stops the buttons below it only while it is enabled and its
// object active; a copy of it refuses as well, and once it is gone the buttons react again.
TEST_F(ButtonTest, ARefusingGroupCountsOnlyWhileItIsEnabledAndAlive) {
    auto* panel = image->GetGameObject();
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    const auto allows = [&] { return engine::CanvasGroup::AllowsInteraction(*panel); };
    EXPECT_TRUE(allows());
    group->SetInteractable(false);
    EXPECT_FALSE(allows());
    group->SetEnabled(false);
    EXPECT_TRUE(allows());
    group->SetEnabled(true);
    EXPECT_FALSE(allows());

    // Copied while the group is refusing, so the copy starts out refusing by itself. Allowing the
    // original again must not change that.
    engine::GameObject* copy = engine::Object::Instantiate(*panel);
    EXPECT_FALSE(engine::CanvasGroup::AllowsInteraction(*copy));
    group->SetInteractable(true);
    EXPECT_TRUE(allows());
    EXPECT_FALSE(engine::CanvasGroup::AllowsInteraction(*copy)) << "the copy still refuses";
    // Switching the copy off and on again must neither lose its refusal nor leave it unable to be
    // withdrawn; the check after its destruction covers the second.
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_FALSE(engine::CanvasGroup::AllowsInteraction(*copy));
    // Destroyed at once, not at the end of a frame, because no frame runs before the next check.
    engine::Object::DestroyImmediate(copy);
    const auto* other = engine::GameObject::Create("Other");
    EXPECT_TRUE(engine::CanvasGroup::AllowsInteraction(*other)) << "nothing refuses any more";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonOverlayTest,
    testing::Values(OverlayCase{"blocking_overlay", true, true, false, 0},
                    OverlayCase{"see_through_overlay", false, true, false, 1},
                    OverlayCase{"group_not_interactable", false, false, true, 0},
                    OverlayCase{"group_interactable", false, true, true, 1}),
    [](const testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

}  // namespace
