/*
 * Launches the airport and checks what its panels leave in the Controller, the views and the
 * stored preferences. The debug panel tests write a setting before the scene loads, then put text
 * into the panel and call its methods directly; the key test instead queues SDL events into a
 * renderer whose scene view is attached to a frame loop. The other tests run frames and watch the
 * hint, the money label and the new line panel disappear. The tests reach the game through the
 * shared Controller instance and scene lookups, so a launch has to come first.
 */
#include "tests/game/AirportFixture.h"
#include "tests/game/MoneyTestSupport.h"

#include "game/art/AirportArt.h"
#include "game/panels/CheatWindow.h"
#include "game/panels/DestroyOverTime.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Preferences.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlEventTranslation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

using testing::AirportFixture;
using testing::GroupsFrom;

class PanelsTest : public AirportFixture {
protected:
    // The setting is written before Launch, so the scene is built with it in place. A missing
    // panel is reported with EXPECT_NE because gtest's ASSERT macros compile only in functions
    // that return void.
    CheatWindow& LaunchWithDebug() {
        engine::Settings::Set(CheatWindow::DEBUG_SETTING, "true");
        Launch();
        StopBuses(*Controller::Instance());
        auto* window = engine::SceneManager::FindComponent<CheatWindow>();
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

TEST_F(PanelsTest, DebugPanelExistsOnlyInDebugRuns) {
    Launch();
    EXPECT_EQ(engine::SceneManager::FindComponent<CheatWindow>(), nullptr);
}

// The backquote key as SDL reports it, through the path a window's key events take each frame:
// renderer, scene view, Input, then the panel's Update.
TEST_F(PanelsTest, BackquoteKeyTogglesTheDebugPanelOnlyInDebugRuns) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_BACKQUOTE;
    SDL_Event held = press;
    // The repeat flag is the one difference from the first press: SDL sets it on the key-downs it
    // sends while a key stays held.
    held.key.repeat = 1;
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    const std::optional<engine::InputEvent> down = engine::TranslateSdlEvent(press);
    const std::optional<engine::InputEvent> repeat = engine::TranslateSdlEvent(held);
    const std::optional<engine::InputEvent> up = engine::TranslateSdlEvent(release);
    // The loop below dereferences all three optionals, so an event that did not translate has to
    // end the test here.
    ASSERT_TRUE(down && repeat && up);

    // The setting is read against a scene loaded in the same pass, so each pass writes it first
    // and then builds its own renderer, loop and view. No queued key can carry over from the debug
    // pass to the plain one.
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "debug run" : "plain run");
        engine::Settings::Set(CheatWindow::DEBUG_SETTING, debug ? "true" : "false");
        engine::NullRenderer renderer;
        engine::FrameLoop loop;
        engine::SceneView view(renderer);
        view.Attach(loop);
        AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
        loop.RunFrames(1, FRAME);
        // Looks the panel up again at every call. False covers two states: no CheatWindow at all,
        // as in a plain run, and one whose panel is inactive.
        const auto panelOpen = [] {
            const auto* cheats = engine::SceneManager::FindComponent<CheatWindow>();
            return cheats != nullptr && cheats->panel->ActiveInHierarchy();
        };
        ASSERT_FALSE(panelOpen());

        renderer.QueueEvent(*down);
        loop.RunFrames(1, FRAME);
        // One press opens the panel in the debug run and does nothing in the plain run, so the
        // expected state equals the flag itself.
        EXPECT_EQ(panelOpen(), debug);
        // Held down, then let go: neither is a new press.
        renderer.QueueEvent(*repeat);
        loop.RunFrames(1, FRAME);
        renderer.QueueEvent(*up);
        loop.RunFrames(1, FRAME);
        EXPECT_EQ(panelOpen(), debug);
        // A second real press closes the panel again; in the plain run it was never open, so the
        // same expectation holds for both passes.
        renderer.QueueEvent(*down);
        loop.RunFrames(1, FRAME);
        EXPECT_FALSE(panelOpen());
    }
}

TEST_F(PanelsTest, DebugCoinsReplaceTheBalanceWithTheTwoLeadingGroups) {
    struct Case {
        std::string input;
        GroupArray balance;
    };
    // Groups hold three digits each, lowest first. 1234567 splits into 567, 234 and 1; the two
    // leading groups stay and 567 becomes 0, which gives {0, 234, 1}. 1234 has just two groups, so
    // nothing is lost.
    const Case cases[] = {
        {"7", GroupsFrom({7})},
        {"1234", GroupsFrom({234, 1})},
        {"1234567", GroupsFrom({0, 234, 1})},
        {"123456789012", GroupsFrom({0, 0, 456, 123})},
    };
    CheatWindow& cheats = LaunchWithDebug();
    Controller& game = *Controller::Instance();
    for (const Case& entry : cases) {
        // Three filled groups to start from, so a group left over from the old balance would show:
        // after "7" both the second 999 and the 5 must be gone.
        game.money = GroupsFrom({999, 999, 5});
        cheats.SetInput(entry.input);
        cheats.AddCoins();
        EXPECT_EQ(game.money, entry.balance) << entry.input;
        EXPECT_EQ(cheats.Input(), "");
        EXPECT_EQ(cheats.inputMirror->GetText(), "");
    }
    // The last case leaves 456 in the third group of the live balance, while the stored third
    // group is expected to be 0. The default of -1 tells a stored zero from a key that was never
    // written.
    EXPECT_EQ(engine::Preferences::GetInt("money2", -1), 0);
}

TEST_F(PanelsTest, DebugInputThatIsNotAWholeNumberChangesNothing) {
    CheatWindow& cheats = LaunchWithDebug();
    Controller& game = *Controller::Instance();
    game.money = GroupsFrom({5});
    // Empty text, a sign, a trailing letter and an exponent are all refused whole: "12a" does not
    // count as 12, nor "1e3" as 1000.
    for (const std::string input : {"", "-5", "12a", "1e3"}) {
        cheats.SetInput(input);
        cheats.AddCoins();
        EXPECT_EQ(game.money, GroupsFrom({5})) << input;
        // AddCoins may already have emptied the field, so the text is entered again for AddLevel
        // to judge the same input.
        cheats.SetInput(input);
        cheats.AddLevel();
        EXPECT_EQ(game.level, 1) << input;
        EXPECT_EQ(cheats.Input(), "");
    }
    // Zero passes as a whole number but is no level, so the level stays at 1.
    cheats.SetInput("0");
    cheats.AddLevel();
    EXPECT_EQ(game.level, 1);
}

TEST_F(PanelsTest, DebugCoinsLongerThanTheBalanceAreRefusedWithTheBalanceKept) {
    CheatWindow& cheats = LaunchWithDebug();
    Controller& game = *Controller::Instance();
    game.money = GroupsFrom({5, 7});
    // Saved first, so that the stored second group is 7 and the check after the refusal can tell
    // that the preferences were left alone too.
    game.SaveGame();
    // The balance holds 240 digits, or 80 groups of three; the 241st digit would need an 81st
    // group.
    cheats.SetInput(std::string(241, '9'));
    cheats.AddCoins();
    EXPECT_EQ(game.money, GroupsFrom({5, 7}));
    EXPECT_EQ(engine::Preferences::GetInt("money1", -1), 7);
    EXPECT_EQ(cheats.Input(), "");

    // A 1 and 239 zeros make exactly 240 digits. The leading three are 100 and the rest are zeros,
    // so the top group alone is filled.
    cheats.SetInput("1" + std::string(239, '0'));
    cheats.AddCoins();
    GroupArray top;
    top.SetGroup(GroupArray::TOP_GROUP, 100);
    EXPECT_EQ(game.money, top) << "the longest number that fits";
}

TEST_F(PanelsTest, DebugLevelAndGems) {
    CheatWindow& cheats = LaunchWithDebug();
    cheats.SetInput("25");
    cheats.AddLevel();
    // The level is replaced, not added to: a fresh game at level 1 ends at 25, not 26.
    EXPECT_EQ(Controller::Instance()->level, 25);
    cheats.SetInput("40");
    cheats.AddGems();
    EXPECT_EQ(engine::Preferences::GetInt(CheatWindow::GEMS_PREFERENCE), 40);
}

TEST_F(PanelsTest, DebugUiSwitchLeavesTheInterfaceOutOfACleanCaptureAndBringsItBack) {
    CheatWindow& cheats = LaunchWithDebug();
    Controller& game = *Controller::Instance();
    ASSERT_EQ(cheats.canvases.size(), 2u) << "the HUD and the windows; the airport itself stays";
    const LineView& line = game.lineViews[0];
    const engine::GameObject* upgrade = line.lineUpgradeBtn->GetGameObject();
    // A copy of the sprite taken before the switch, since the view's own sprite is cleared while
    // the interface is off and its return needs something to compare with.
    const std::optional<engine::Sprite> arrow = line.lineArrowSpeed->GetSprite();
    ASSERT_TRUE(arrow.has_value());
    ASSERT_NE(cheats.airport, nullptr);
    engine::LogCapture log;

    cheats.EnableDisableUi();
    EXPECT_FALSE(cheats.uiEnabled);
    EXPECT_FALSE(line.lineUpgradeBtn->Enabled());
    EXPECT_FALSE(upgrade->GetChild(0)->ActiveSelf()) << "the button's caption";
    EXPECT_FALSE(line.lineNameText->Enabled());
    EXPECT_FALSE(line.lineArrowSpeed->GetSprite().has_value()) << "the runway shows no arrow";
    EXPECT_EQ(cheats.airport->GetSprite()->texture, AirportArt::UnsignedTerminal().texture);
    for (const engine::Canvas* canvas : cheats.canvases) {
        EXPECT_FALSE(canvas->Enabled());
    }
    EXPECT_EQ(log.Count("DisableCanvases"), 2u);

    cheats.EnableDisableUi();
    EXPECT_TRUE(cheats.uiEnabled);
    EXPECT_TRUE(line.lineUpgradeBtn->Enabled());
    EXPECT_TRUE(upgrade->GetChild(0)->ActiveSelf());
    EXPECT_TRUE(line.lineNameText->Enabled());
    EXPECT_EQ(line.lineArrowSpeed->GetSprite()->texture, arrow->texture);
    EXPECT_EQ(cheats.airport->GetSprite()->texture, AirportArt::Terminal().texture);
    EXPECT_TRUE(cheats.canvases.front()->Enabled());
    EXPECT_EQ(log.Count("EnableCanvases"), 2u);
}

TEST_F(PanelsTest, OpeningAnyNamedWindowRemovesTheHintInThatFrame) {
    using Open = void (*)(Controller&);
    const Open openers[] = {
        [](Controller& game) { game.UpgradeWindow(0); },
        [](Controller& game) { game.UpgradePortWindow(); },
        [](Controller& game) { game.LevelUpWindow(); },
        [](Controller& game) { game.BirdWindow(); },
        [](Controller& game) { game.SettingsWindow(); },
    };
    // Every opener gets a launch of its own, because the hint is gone once the first window has
    // opened.
    for (const Open open : openers) {
        Controller& game = Launch();
        RunFrames(2);
        // The hint must still be there after two frames; otherwise its absence below would prove
        // nothing about the window.
        ASSERT_NE(engine::SceneManager::FindComponent<DestroyOverTime>(), nullptr);
        open(game);
        RunFrames(1);
        EXPECT_EQ(engine::SceneManager::FindComponent<DestroyOverTime>(), nullptr);
    }
}

TEST_F(PanelsTest, FloatingMoneyLabelGoesHalfASecondAfterItsPop) {
    Controller& game = Launch();
    engine::GameObject* label = engine::Object::Instantiate(*game.prefabs.rightMoneyText, game.views.content);
    // The frames below destroy the label, so a raw pointer would dangle; the weak reference reads
    // as null instead.
    const engine::WeakRef<engine::GameObject> watched(label);
    RunFrames(3);
    EXPECT_NE(watched.Get(), nullptr);
    RunFrames(static_cast<int>(0.6 / FRAME));
    EXPECT_EQ(watched.Get(), nullptr);
}

TEST_F(PanelsTest, NewLinePanelPresentsThePlaneAndHidesAfterThreeSeconds) {
    Controller& game = Launch();
    StopBuses(game);
    game.level = 12;
    game.UnlockLine(1);
    engine::GameObject* panel = game.views.newPlanePanel;
    ASSERT_TRUE(panel->ActiveSelf());
    // Exactly one child under the mask: the copy made for this unlock.
    ASSERT_EQ(panel->GetChild(0)->ChildCount(), 1);
    EXPECT_EQ(panel->GetChild(1)->GetComponent<engine::Text>()->GetText(), game.Line(1).name);
    // A copy of the line's plane, without its behaviour, drawn in the layer under the panel's mask.
    const engine::GameObject* copy = panel->GetChild(0)->GetChild(0);
    EXPECT_EQ(copy->GetComponent<Plane>(), nullptr);
    const auto* look = copy->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->GetSprite()->texture, game.prefabs.planes[1]->GetComponent<engine::SpriteRenderer>()->GetSprite()->texture);
    EXPECT_EQ(look->SortingLayer(), engine::SortingLayers::IndexOf(Controller::UNDER_MASK_LAYER));
    EXPECT_EQ(look->SortingOrder(), 2);
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), (engine::Vector3{0.0f, 0.0f, -2.0f}));
    // Had the copy joined the line, the list would be one longer than planesCount.
    EXPECT_EQ(game.Line(1).planes.size(), static_cast<std::size_t>(game.Line(1).planesCount)) << "the copy flies no line";
    // Brackets the three seconds: the panel is still up after 2.9 seconds of frames and must be
    // hidden 12 frames later, with the copy removed so that the next unlock starts from an empty
    // holder.
    RunFrames(static_cast<int>(2.9 / FRAME));
    EXPECT_TRUE(panel->ActiveSelf());
    RunFrames(12);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetChild(0)->ChildCount(), 0);
}

}  // namespace
}  // namespace game
