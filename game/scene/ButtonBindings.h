#pragma once

namespace game {

class Controller;
struct CheatButtons;
struct WindowButtons;

// Binds the buttons of the line views, the overlay and the windows to the controller's
// operations. Runs before the controller starts, so the touch zones it puts on some buttons
// take their listeners over.
class ButtonBindings {
public:
    static void Bind(Controller& controller, const WindowButtons& windows);
    static void Bind(const CheatButtons& cheats);
};

}  // namespace game
