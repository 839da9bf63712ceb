/*
 * Feeds hand-built SDL events to TranslateSdlEvent and checks the engine record that comes back,
 * or that none does. No window is needed for that. The last test points SDL at x11 with the
 * display variables removed and expects both DisplayAvailable and Create to fail with a readable
 * error.
 */
#include "engine/render/SdlEventTranslation.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::InputEventType;
using engine::Key;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code) {
    // The braces zero the event, so fields a test does not set, such as modifiers, are zero and
    // not leftover memory.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    return event;
}

TEST(SdlBackendTest, TranslatesEventsToEngineRecords) {
    struct Case {
        SDL_Event event;
        InputEventType type;
        Key key;
        char32_t character;
    };
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Letters and digits share Key::Character and are told apart by the character field; space has
    // its own key and leaves the character 0. A key with no engine counterpart, such as volume up,
    // still yields an event, with Key::Unknown.
    const Case cases[] = {
        {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), InputEventType::KeyDown, Key::Escape, 0},
        {KeyEvent(SDL_KEYUP, SDLK_a), InputEventType::KeyUp, Key::Character, U'a'},
        {KeyEvent(SDL_KEYDOWN, SDLK_5), InputEventType::KeyDown, Key::Character, U'5'},
        {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), InputEventType::KeyDown, Key::Space, 0},
        {KeyEvent(SDL_KEYDOWN, SDLK_F3), InputEventType::KeyDown, Key::F3, 0},
        {KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), InputEventType::KeyDown, Key::Back, 0},
        {KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP), InputEventType::KeyDown, Key::Unknown, 0},
        {focusLost, InputEventType::FocusLost, Key::Unknown, 0},
        {minimised, InputEventType::Minimised, Key::Unknown, 0},
        {quit, InputEventType::Quit, Key::Unknown, 0},
    };
    for (const Case& c : cases) {
        const auto translated = engine::TranslateSdlEvent(c.event);
        // This has to be an ASSERT: the lines below dereference the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(translated.has_value());
        EXPECT_EQ(translated->type, c.type);
        EXPECT_EQ(translated->key, c.key);
        EXPECT_EQ(translated->character, c.character);
    }

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 120;
    press.button.y = 800;
    const auto pointer = engine::TranslateSdlEvent(press);
    ASSERT_TRUE(pointer.has_value());
    EXPECT_EQ(pointer->type, InputEventType::PointerDown);
    EXPECT_EQ(pointer->button, engine::PointerButton::Primary);
    EXPECT_EQ(pointer->x, 120.0f);
    EXPECT_EQ(pointer->y, 800.0f);

    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    // A window event the engine has no record for gives an empty optional, unlike an unmapped key.
    EXPECT_FALSE(engine::TranslateSdlEvent(moved).has_value());
}

TEST(SdlBackendTest, WithoutADisplayCreationFailsWithAClearError) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    EXPECT_FALSE(engine::SdlRenderer::DisplayAvailable(error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    // Emptied so that the next search cannot succeed on text left by DisplayAvailable.
    error.clear();
    EXPECT_EQ(engine::SdlRenderer::Create({}, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
