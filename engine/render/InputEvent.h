#pragma once

#include <cstdint>

namespace engine {

enum class InputEventType {
    Quit,
    KeyDown,
    KeyUp,
    PointerDown,
    PointerUp,
    PointerMove,
    Wheel,
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
};

// Keys the engine names. A key that types a character (letters, digits, punctuation) comes as
// Key::Character with the character, lower case for letters.
enum class Key {
    Unknown,
    Character,
    Escape,
    Back,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Shift,
    Control,
    Alt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class PointerButton { None, Primary, Middle, Secondary };

// One input or window event, in logical pixel coordinates (origin at the top left, y down).
struct InputEvent {
    InputEventType type = InputEventType::Quit;
    // Key events.
    Key key = Key::Unknown;
    char32_t character = 0;
    bool repeat = false;
    // Pointer events; for PointerMove, button is the primary button when it is held.
    float x = 0.0f;
    float y = 0.0f;
    PointerButton button = PointerButton::None;
    // Wheel events: positive y scrolls content up (away from the user).
    float wheelX = 0.0f;
    float wheelY = 0.0f;
};

}  // namespace engine
