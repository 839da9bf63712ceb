#include "tests/game/AirportFixture.h"

#include "game/ads/AdManager.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"
#include "tests/engine/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// The airport on a phone-sized screen that takes taps: every step goes through the pointer,
// the canvases and the buttons as a player's finger would.
class TutorialTest : public testing::AirportFixture {
protected:
    void SetUp() override {
        AirportFixture::SetUp();
        _view.Attach(_loop);
    }

    Controller& Start() {
        AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
        Frames(2);
        return *Controller::Instance();
    }

    void Frames(int count) { _loop.RunFrames(count, FRAME); }

    // Where a canvas last drew a graphic, in screen pixels.
    static engine::Rect ScreenRectOf(const engine::Graphic* graphic) {
        const engine::Canvas* canvas = engine::Canvas::Of(*graphic->GetGameObject());
        EXPECT_NE(canvas, nullptr) << graphic->GetGameObject()->Name();
        return canvas != nullptr ? graphic->ScreenRect(canvas->Mapping()) : engine::Rect{};
    }

    // Taps the middle of a graphic where its canvas last drew it.
    void Tap(const engine::Graphic* graphic) {
        ASSERT_NE(graphic, nullptr);
        ASSERT_TRUE(graphic->GetGameObject()->ActiveInHierarchy()) << graphic->GetGameObject()->Name();
        const engine::Rect rect = ScreenRectOf(graphic);
        QueueTap(_renderer, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        Frames(1);
    }

    // Taps just beyond the tip of the tutorial's pointer for a step, as a player following the
    // arrow would: the pointers point up at what they show.
    void TapWherePointed(const Controller& game, int step) {
        const engine::GameObject* pointer = game.views.tutorPoints[step];
        ASSERT_NE(pointer, nullptr);
        ASSERT_TRUE(pointer->ActiveInHierarchy()) << pointer->Name();
        const engine::Rect rect = ScreenRectOf(pointer->GetComponent<engine::Image>());
        QueueTap(_renderer, {rect.x + rect.width * 0.5f, rect.y - rect.height * 0.25f});
        Frames(1);
    }

    // The image of the button named name under a window.
    static const engine::Image* ButtonIn(const engine::GameObject* window, const std::string& name) {
        for (const engine::Button* button : window->GetComponentsInChildren<engine::Button>(true)) {
            if (button->GetGameObject()->Name() == name) {
                return button->GetGameObject()->GetComponent<engine::Image>();
            }
        }
        return nullptr;
    }

    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            Frames(1);
        }
        return done();
    }

private:
    engine::NullRenderer _renderer;
    engine::FrameLoop _loop;
    engine::SceneView _view{_renderer};
};

TEST_F(TutorialTest, TutorialPlayedByTapsWherePointersPointEndsAndItsStateSurvivesARestart) {
    Controller& game = Start();
    ASSERT_TRUE(game.tutorial);
    for (int tap = 0; tap < 29; ++tap) {
        TapWherePointed(game, 0);
    }
    EXPECT_EQ(game.tutStep, 1);
    for (int tap = 0; tap < 9; ++tap) {
        TapWherePointed(game, 1);
    }
    EXPECT_EQ(game.tutStep, 2);

    ASSERT_TRUE(FramesUntil([&] { return !game.IsMoreThenMoney(game.Line(0).upgradeCost); }, static_cast<int>(300 / FRAME)));
    TapWherePointed(game, 2);
    ASSERT_TRUE(game.views.lineWindow.window->ActiveSelf());
    Tap(game.views.lineWindow.buyBtn);
    ASSERT_TRUE(FramesUntil([] { return !AdManager::Instance()->IsShowing(); }, static_cast<int>(10 / FRAME)));
    EXPECT_EQ(game.Line(0).level, 1);
    EXPECT_EQ(game.tutStep, 3);
    Tap(ButtonIn(game.views.lineWindow.window, "Close"));

    ASSERT_TRUE(FramesUntil([&] { return game.views.levelUpButton->Interactable(); }, static_cast<int>(600 / FRAME)));
    TapWherePointed(game, 3);
    ASSERT_TRUE(game.views.levelUpWindow.window->ActiveSelf());
    Tap(ButtonIn(game.views.levelUpWindow.window, "Collect"));
    ASSERT_TRUE(FramesUntil([] { return !AdManager::Instance()->IsShowing(); }, static_cast<int>(10 / FRAME)));
    EXPECT_FALSE(game.tutorial);
    EXPECT_EQ(game.level, 2);

    engine::SceneManager::BroadcastApplicationQuit();
    const Controller& restored = Start();
    EXPECT_FALSE(restored.tutorial);
    EXPECT_EQ(restored.level, 2);
    EXPECT_EQ(restored.Line(0).level, 1);
}

}  // namespace
}  // namespace game
