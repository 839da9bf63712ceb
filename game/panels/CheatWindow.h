#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Image;
class SpriteRenderer;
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

    // A picture that shows another sprite, or none, while the interface is hidden.
    struct SwappableImage {
        engine::Image* image = nullptr;
        std::optional<engine::Sprite> enabled;
        std::optional<engine::Sprite> disabled;
    };

    engine::GameObject* panel = nullptr;
    engine::Text* inputMirror = nullptr;
    // What a clean screen capture leaves out: objects whose image and label go and whose first
    // child hides, pictures that swap, the airport's own picture and whole canvases.
    std::vector<engine::GameObject*> uiObjects;
    std::vector<SwappableImage> swappableImages;
    engine::SpriteRenderer* airport = nullptr;
    engine::Sprite airportEnabled;
    engine::Sprite airportDisabled;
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
    // Hides the game's interface for a clean screen capture, or shows it again.
    void EnableDisableUi();

protected:
    void Update() override;

private:
    void TypeIntoInput();

    std::string _input;
};

}  // namespace game
