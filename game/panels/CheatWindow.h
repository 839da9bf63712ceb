#pragma once

#include "engine/core/ComponentOf.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The debug panel: shortcuts for testing, opened and closed by TOGGLE_KEY. The scene adds it
// only when the game runs with the debug setting. While it is open, digits and Backspace edit
// its input, which its label mirrors.
class CheatWindow : public engine::ComponentOf<CheatWindow> {
public:
    static constexpr std::string_view DEBUG_SETTING = "app.debug";
    static constexpr char32_t TOGGLE_KEY = U'`';
    static constexpr std::string_view GEMS_PREFERENCE = "Gems";

    engine::GameObject* panel = nullptr;
    engine::Text* inputMirror = nullptr;
    // Hidden for clean screen captures.
    std::vector<engine::Canvas*> canvases;
    bool uiEnabled = true;

    const std::string& Input() const { return _input; }
    void SetInput(std::string text);

    void EnableCheatWindow();
    void DisableCheatWindow();
    // Deletes every stored preference and starts the airport afresh.
    void ResetGame();
    void OnTextChange();
    // Replaces the balance with the input's amount: its two leading groups of digits at their
    // place (1234567 gives 1,234,000).
    void AddCoins();
    // Sets the level to the input.
    void AddLevel();
    void AddGems();
    void EnableDisableUi();

protected:
    void Update() override;

private:
    void TypeIntoInput();

    std::string _input;
};

}  // namespace game
