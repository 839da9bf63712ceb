/*
 * Turns SDL events into the engine's InputEvent records, one at a time and without keeping state
 * between calls. TranslateSdlEvent switches on the event type, which also decides which member of
 * the SDL_Event union may be read, and passes keys, buttons and window events to the helpers above
 * it. Events without a counterpart give nullopt, so the caller can skip them.
 */
#include "engine/render/SdlEventTranslation.h"

#include <SDL.h>

namespace engine {
namespace {

// Named keys are matched first, then the function keys by range, then keys that type a character.
// The character is set only together with Key::Character and is 0 in every other case.
Key TranslateKey(SDL_Keycode code, char32_t& character) {
    character = 0;
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        // The system back button, as on Android, is kept apart from Escape and Backspace.
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        // Left and right modifiers share one Key, so callers cannot tell the sides apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT: return Key::Alt;
        default: break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        // Relies on F1 to F12 being consecutive both in SDL and in Key: SDLK_F3 is 2 past SDLK_F1
        // and so gives Key::F1 + 2.
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    // Keys that type a character have that character (lower case) as their code.
    if (code > 32 && (code & SDLK_SCANCODE_MASK) == 0) {
        // SDL sets the mask bit on codes made from scancodes, which have no character. SDLK_a
        // lacks it and gives 'a', while an unlisted keypad key falls through to Unknown.
        character = static_cast<char32_t>(code);
        return Key::Character;
    }
    return Key::Unknown;
}

PointerButton TranslateButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return PointerButton::Primary;
        case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
        case SDL_BUTTON_RIGHT: return PointerButton::Secondary;
        // Extra buttons, such as the side ones, become None; their press and release are still
        // reported.
        default: return PointerButton::None;
    }
}

// Closing the window is not translated: SDL follows it with SDL_QUIT, which is.
std::optional<InputEvent> TranslateWindowEvent(const SDL_WindowEvent& window) {
    InputEvent out;
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = InputEventType::FocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = InputEventType::FocusLost; break;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = InputEventType::Minimised; break;
        case SDL_WINDOWEVENT_RESTORED: out.type = InputEventType::Restored; break;
        // Size changes end up here too; SdlRenderer::PollEvents handles them itself before
        // translating.
        default: return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event) {
    InputEvent out;
    switch (event.type) {
        case SDL_QUIT: out.type = InputEventType::Quit; return out;
        // Going to the background on a mobile system is reported just like minimising a window, so
        // callers have one case to handle.
        case SDL_APP_DIDENTERBACKGROUND: out.type = InputEventType::Minimised; return out;
        case SDL_APP_DIDENTERFOREGROUND: out.type = InputEventType::Restored; return out;
        case SDL_WINDOWEVENT: return TranslateWindowEvent(event.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            // The keycode follows the user's keyboard layout, unlike the scancode, which names a
            // physical position.
            out.key = TranslateKey(event.key.keysym.sym, out.character);
            out.repeat = event.key.repeat != 0;
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown
                                                         : InputEventType::PointerUp;
            out.x = static_cast<float>(event.button.x);
            out.y = static_cast<float>(event.button.y);
            out.button = TranslateButton(event.button.button);
            return out;
        case SDL_MOUSEMOTION:
            out.type = InputEventType::PointerMove;
            out.x = static_cast<float>(event.motion.x);
            out.y = static_cast<float>(event.motion.y);
            // For a move, the button tells whether the left one is held, so a drag can be told
            // from a hover. Other held buttons give None.
            out.button = (event.motion.state & SDL_BUTTON_LMASK) != 0 ? PointerButton::Primary
                                                                      : PointerButton::None;
            return out;
        case SDL_MOUSEWHEEL: {
            out.type = InputEventType::Wheel;
            // SDL reports flipped values when the system scrolls in the "natural" direction.
            // Multiplying by -1 undoes that, so a flipped -1 becomes 1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.wheelX = event.wheel.preciseX * flip;
            out.wheelY = event.wheel.preciseY * flip;
            return out;
        }
        default: return std::nullopt;
    }
}

}  // namespace engine
