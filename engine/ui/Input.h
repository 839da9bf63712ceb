#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/InputEvent.h"

namespace engine {

// Keys and the pointer as of the current frame, filled by the scene view from the renderer's
// events at the start of each frame. "Down" and "up" hold only in the frame the key or button
// went down or up; key repeats do not count as new presses. Characters name typing keys by
// their character, lower case for letters. Pointer positions are screen points (logical
// pixels, y down).
class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKeyDown(char32_t character);
    static bool GetKey(char32_t character);
    static bool GetKeyUp(char32_t character);
    static bool AnyKeyDown();

    static Vector2 PointerPosition();
    static bool GetPointerDown(PointerButton button = PointerButton::Primary);
    static bool GetPointer(PointerButton button = PointerButton::Primary);
    static bool GetPointerUp(PointerButton button = PointerButton::Primary);
    // Wheel movement this frame; positive y scrolls content up.
    static Vector2 WheelDelta();

private:
    friend class SceneView;

    // Forgets what went down or up in the previous frame.
    static void BeginFrame();
    static void Apply(const InputEvent& event);
};

}  // namespace engine
