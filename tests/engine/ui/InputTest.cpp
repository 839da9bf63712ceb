/*
 * Queues key and window events on a null renderer and checks what game code sees of them. The view
 * is attached to the loop, so queued events are handled at the start of a frame and a component's
 * Update in that frame already sees their effect. The first test records key state once per frame,
 * the second records the application hooks until a quit event ends the loop.
 */
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/SceneView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputEventType;
using engine::Key;

// Records what Input says during each frame's Update.
class KeyProbe : public engine::ComponentOf<KeyProbe> {
public:
    std::vector<bool> down;
    std::vector<bool> held;
    std::vector<bool> letterDown;

protected:
    // Adds one entry to each list per frame, so an index in a list is the number of the frame.
    void Update() override {
        down.push_back(Input::GetKeyDown(Key::Escape));
        held.push_back(Input::GetKey(Key::Escape));
        letterDown.push_back(Input::GetKeyDown(U'd'));
    }
};

// The character matters for Key::Character, where the letter itself says which key was meant;
// other keys leave it at 0.
InputEvent KeyEvent(InputEventType type, Key key, char32_t character = 0, bool repeat = false) {
    InputEvent event;
    event.type = type;
    event.key = key;
    event.character = character;
    event.repeat = repeat;
    return event;
}

TEST(InputTest, AKeyIsDownOnlyInTheFrameItWasPressed) {
    engine::NullRenderer renderer;
    engine::FrameLoop loop;
    engine::SceneView view(renderer);
    view.Attach(loop);
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<KeyProbe>();

    // A frame without events puts a false at the head of each list, before the key is touched.
    loop.RunFrames(1, 0.02);
    renderer.QueueEvent(KeyEvent(InputEventType::KeyDown, Key::Escape));
    renderer.QueueEvent(KeyEvent(InputEventType::KeyDown, Key::Character, U'd'));
    loop.RunFrames(1, 0.02);
    // A repeat comes from a key that is already held: GetKey stays true, but GetKeyDown must not
    // report a new press.
    renderer.QueueEvent(KeyEvent(InputEventType::KeyDown, Key::Escape, 0, true));
    loop.RunFrames(1, 0.02);
    renderer.QueueEvent(KeyEvent(InputEventType::KeyUp, Key::Escape));
    // The frame that handles the release already reads the key as up, and the second frame shows
    // that it stays so.
    loop.RunFrames(2, 0.02);

    EXPECT_EQ(probe->down, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(probe->held, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(probe->letterDown, (std::vector<bool>{false, true, false, false, false}));
}

TEST(InputTest, WindowEventsReachTheApplicationHooksAndQuitStopsTheLoop) {
    struct Listener : engine::ComponentOf<Listener> {
        std::vector<bool> focus;
        std::vector<bool> pause;
        void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
        void OnApplicationPause(bool paused) override { pause.push_back(paused); }
    };
    engine::NullRenderer renderer;
    engine::FrameLoop loop;
    engine::SceneView view(renderer);
    view.Attach(loop);
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    // All five events wait before the loop starts. Quit stands last so that the four before it
    // still reach the hooks.
    for (auto type : {InputEventType::FocusLost, InputEventType::Minimised, InputEventType::Restored,
                      InputEventType::FocusGained, InputEventType::Quit}) {
        InputEvent event;
        event.type = type;
        renderer.QueueEvent(event);
    }
    // Has no frame count; it returns because of the queued quit.
    loop.RunRealTime();
    EXPECT_TRUE(view.QuitRequested());
    // Exact lists show that focus and pause are reported apart: minimising adds no focus entry,
    // and losing focus adds no pause.
    EXPECT_EQ(listener->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(listener->pause, (std::vector<bool>{true, false}));
}

}  // namespace
