#pragma once

namespace engine {
class Button;
}

namespace game {
class CheatWindow;
}

namespace game {

struct ControllerViews;

// The buttons of the windows, for the scene to bind to the controller.
struct WindowButtons {
    engine::Button* lineBuy = nullptr;
    engine::Button* linePrestige = nullptr;
    engine::Button* lineClose = nullptr;
    engine::Button* portBuy = nullptr;
    engine::Button* portClose = nullptr;
    engine::Button* levelUpPlain = nullptr;
    engine::Button* levelUpFourfold = nullptr;
    engine::Button* levelUpClose = nullptr;
    engine::Button* birdPlain = nullptr;
    engine::Button* birdFourfold = nullptr;
    engine::Button* birdClose = nullptr;
    engine::Button* welcomeBackCollect = nullptr;
    engine::Button* welcomeBackDouble = nullptr;
    engine::Button* welcomeBackClose = nullptr;
    engine::Button* notifSwitch = nullptr;
    engine::Button* vibrateSwitch = nullptr;
    engine::Button* settingsClose = nullptr;
};

// The debug panel and its buttons.
struct CheatButtons {
    CheatWindow* window = nullptr;
    engine::Button* coins = nullptr;
    engine::Button* level = nullptr;
    engine::Button* gems = nullptr;
    engine::Button* ui = nullptr;
    engine::Button* reset = nullptr;
    engine::Button* close = nullptr;
};

// Builds the windows that open over the airport, hidden: the line window with its upgrade and
// prestige panels, the port window, the level-up, bird and "Welcome back" windows, the settings
// tab, the panel that presents a new line's plane and a hint that goes once a window has been
// opened. Fills their views and returns their buttons.
class WindowBuilder {
public:
    static WindowButtons Build(ControllerViews& views);
    // The hidden debug panel on a canvas of its own above everything; it hides the other canvases
    // for clean screen captures.
    static CheatButtons BuildCheatWindow();
};

}  // namespace game
