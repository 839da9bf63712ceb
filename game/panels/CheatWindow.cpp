/*
 * Runs a panel that edits the game's state from typed digits. Update toggles the panel and, while
 * it is open, gathers key presses into _input through SetInput, which also refreshes the mirror
 * text. AddCoins, AddLevel and AddGems each read _input through DigitsOf and clear it afterwards,
 * whether or not it was usable. ResetGame and EnableDisableUi work without the input.
 */
#include "game/panels/CheatWindow.h"

#include "game/controller/Controller.h"
#include "game/controller/SaveKeys.h"
#include "game/controller/ViewEdits.h"
#include "game/scene/AirportScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace game {

namespace {

// Nine digits give at most 999999999, which fits a 32-bit int; a tenth could overflow.
constexpr std::size_t PARSED_CHARACTERS = 9;

// The input as a whole number of digits only, or nothing (with a log line saying why).
std::optional<int> DigitsOf(const std::string& text) {
    const std::string head = text.substr(0, PARSED_CHARACTERS);
    // All of the text must be digits although only its head is parsed, so "1234567890123" yields
    // 123456789. Callers that need the full length take it from the text itself.
    const bool digits = !head.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    int value = 0;
    if (!digits || std::from_chars(head.data(), head.data() + head.size(), value).ec != std::errc{}) {
        engine::Log::Warning("[CheatWindow] \"" + text + "\" is not a whole number");
        return std::nullopt;
    }
    return value;
}

}  // namespace

void CheatWindow::SetInput(std::string text) {
    _input = std::move(text);
    OnTextChange();
}

void CheatWindow::OnTextChange() { ViewEdits::SetText(inputMirror, _input); }

void CheatWindow::EnableCheatWindow() { ViewEdits::Show(panel, true); }

void CheatWindow::DisableCheatWindow() { ViewEdits::Show(panel, false); }

void CheatWindow::ResetGame() {
    // Erased before the load, so that the scene finds no old preferences when it starts.
    engine::Preferences::DeleteAll();
    engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
}

void CheatWindow::AddCoins() {
    Controller* game = Controller::Instance();
    // Parsed even without a controller, so unusable text is still logged.
    const std::optional<int> parsed = DigitsOf(_input);
    // The number's leading group must lie inside the balance; refused before the balance is touched.
    const bool fits = static_cast<int>(_input.size()) <= 3 * (GroupArray::TOP_GROUP + 1);
    if (parsed && !fits) {
        engine::Log::Warning("[CheatWindow] " + std::to_string(_input.size()) + " digits are more than the balance holds");
    }
    if (game != nullptr && parsed && fits) {
        // The typed number replaces the balance instead of adding to it, so both the stored groups
        // and the one in memory are zeroed before AddMoney.
        engine::Preferences::Batch([] {
            for (int group = 0; group < GroupArray::GROUP_COUNT; ++group) {
                engine::Preferences::SetInt(SaveKeys::Indexed(SaveKeys::MONEY, group), 0);
            }
        });
        game->ForgetStoredValues();
        game->money = GroupArray{};
        const int length = static_cast<int>(_input.size());
        if (length < 4) {
            game->AddMoney(*parsed, 0);
        } else {
            // Only the leading group and the one below it are kept. "12345678" has group 2 and 2
            // leading digits, so 12345 is added at spot 1, making 12345000. At most six digits
            // reach std::stoi, and the shortest length here, 4, gives spot 0.
            const int group = (length - 1) / 3;
            const int leading = length - 3 * group;
            game->AddMoney(std::stoi(_input.substr(0, static_cast<std::size_t>(leading) + 3)), group - 1);
        }
    }
    SetInput("");
}

void CheatWindow::AddLevel() {
    Controller* game = Controller::Instance();
    const std::optional<int> parsed = DigitsOf(_input);
    // Zero is ignored; the number passed on is one less than the one typed.
    if (game != nullptr && parsed && *parsed >= 1) {
        game->AddLevelTest(*parsed - 1);
    }
    SetInput("");
}

void CheatWindow::AddGems() {
    if (const std::optional<int> parsed = DigitsOf(_input)) {
        engine::Preferences::SetInt(GEMS_PREFERENCE, *parsed);
    }
    SetInput("");
}

void CheatWindow::EnableDisableUi() {
    uiEnabled = !uiEnabled;
    for (engine::GameObject* object : uiObjects) {
        if (auto* image = object->GetComponent<engine::Image>()) {
            image->SetEnabled(uiEnabled);
        }
        if (auto* label = object->GetComponent<engine::Text>()) {
            label->SetEnabled(uiEnabled);
        }
        // Only the first child is switched; the object itself stays active, and further children
        // are left as they are.
        if (object->ChildCount() > 0) {
            object->GetChild(0)->SetActive(uiEnabled);
        }
    }
    for (SwappableImage& swappable : swappableImages) {
        // Must be read before SetSprite below replaces it, or switching the UI back on would
        // restore the wrong picture.
        if (!uiEnabled) {
            // The picture it shows now, which may have changed since the scene was built.
            swappable.enabled = swappable.image->GetSprite();
        }
        swappable.image->SetSprite(uiEnabled ? swappable.enabled : swappable.disabled);
    }
    if (airport != nullptr) {
        airport->SetSprite(uiEnabled ? airportEnabled : airportDisabled);
    }
    for (engine::Canvas* canvas : canvases) {
        canvas->SetEnabled(uiEnabled);
        engine::Log::Info(uiEnabled ? "EnableCanvases" : "DisableCanvases");
    }
}

void CheatWindow::Update() {
    if (engine::Input::GetKeyDown(TOGGLE_KEY) && panel != nullptr) {
        if (panel->ActiveSelf()) {
            DisableCheatWindow();
        } else {
            EnableCheatWindow();
        }
        // The frame that toggles the panel takes no typing.
        return;
    }
    if (panel != nullptr && panel->ActiveSelf()) {
        TypeIntoInput();
    }
}

void CheatWindow::TypeIntoInput() {
    std::string typed = _input;
    // Digits pressed in the same frame are appended in ascending order, whatever order they were
    // struck in.
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (engine::Input::GetKeyDown(static_cast<char32_t>(digit))) {
            typed.push_back(digit);
        }
    }
    if (engine::Input::GetKeyDown(engine::Key::Backspace) && !typed.empty()) {
        typed.pop_back();
    }
    // Skips the mirror update on frames without a change, including when a digit and Backspace
    // arrive together and cancel out.
    if (typed != _input) {
        SetInput(std::move(typed));
    }
}

}  // namespace game
