/*
 * Keeps the keyboard, pointer and wheel state that game code polls during a frame. BeginFrame
 * drops the one-frame facts, Apply then folds each event into one shared State, and the getters
 * only look things up there. So BeginFrame has to come before the frame's events; called after
 * them, it would wipe the presses just recorded.
 */
#include "engine/ui/Input.h"

#include <cstdint>
#include <unordered_set>

namespace engine {

namespace {

using KeyId = std::uint64_t;

KeyId IdOf(Key key, char32_t character) {
    // The key fills the upper 32 bits and the character the lower 32, so 'a' (97) and 'b' (98) get
    // different ids under Key::Character. For other keys the character is dropped, so a press and
    // its release match even if the events carry different characters.
    return static_cast<KeyId>(key) << 32 | (key == Key::Character ? static_cast<KeyId>(character) : 0);
}

struct State {
    std::unordered_set<KeyId> held;
    std::unordered_set<KeyId> down;
    std::unordered_set<KeyId> up;
    std::unordered_set<int> pointerHeld;
    std::unordered_set<int> pointerDown;
    std::unordered_set<int> pointerUp;
    Vector2 pointer;
    Vector2 wheel;
};

State& GetState() {
    // Never deleted, so the state stays usable while other statics are being destroyed at exit.
    static auto* state = new State;
    return *state;
}

int IdOf(PointerButton button) { return static_cast<int>(button); }

}  // namespace

bool Input::GetKeyDown(Key key) { return GetState().down.contains(IdOf(key, 0)); }
bool Input::GetKey(Key key) { return GetState().held.contains(IdOf(key, 0)); }
bool Input::GetKeyUp(Key key) { return GetState().up.contains(IdOf(key, 0)); }
bool Input::GetKeyDown(char32_t character) { return GetState().down.contains(IdOf(Key::Character, character)); }
bool Input::GetKey(char32_t character) { return GetState().held.contains(IdOf(Key::Character, character)); }
bool Input::GetKeyUp(char32_t character) { return GetState().up.contains(IdOf(Key::Character, character)); }
bool Input::AnyKeyDown() { return !GetState().down.empty(); }

Vector2 Input::PointerPosition() { return GetState().pointer; }
bool Input::GetPointerDown(PointerButton button) { return GetState().pointerDown.contains(IdOf(button)); }
bool Input::GetPointer(PointerButton button) { return GetState().pointerHeld.contains(IdOf(button)); }
bool Input::GetPointerUp(PointerButton button) { return GetState().pointerUp.contains(IdOf(button)); }
Vector2 Input::WheelDelta() { return GetState().wheel; }

void Input::BeginFrame() {
    State& state = GetState();
    state.down.clear();
    state.up.clear();
    state.pointerDown.clear();
    state.pointerUp.clear();
    state.wheel = {};
}

void Input::Apply(const InputEvent& event) {
    State& state = GetState();
    switch (event.type) {
        case InputEventType::KeyDown: {
            const KeyId id = IdOf(event.key, event.character);
            // The insert succeeds only for a key not yet held, so a second KeyDown without a
            // release adds no new press. A key pressed and released within one frame is in down
            // and up but no longer in held.
            if (!event.repeat && state.held.insert(id).second) {
                state.down.insert(id);
            }
            break;
        }
        case InputEventType::KeyUp: {
            const KeyId id = IdOf(event.key, event.character);
            if (state.held.erase(id) > 0) {
                state.up.insert(id);
            }
            break;
        }
        case InputEventType::PointerDown:
            state.pointer = {event.x, event.y};
            if (state.pointerHeld.insert(IdOf(event.button)).second) {
                state.pointerDown.insert(IdOf(event.button));
            }
            break;
        case InputEventType::PointerUp:
            state.pointer = {event.x, event.y};
            if (state.pointerHeld.erase(IdOf(event.button)) > 0) {
                state.pointerUp.insert(IdOf(event.button));
            }
            break;
        case InputEventType::PointerMove: state.pointer = {event.x, event.y}; break;
        case InputEventType::Wheel: state.wheel += Vector2{event.wheelX, event.wheelY}; break;
        case InputEventType::FocusLost:
            // Keys released while another window has focus never report it; treat them as let go.
            state.held.clear();
            // No up entries are made here, so GetKeyUp and GetPointerUp do not report what is
            // dropped this way.
            state.pointerHeld.clear();
            break;
        default: break;
    }
}

}  // namespace engine
