/*
 * Connects buttons to game logic by adding click listeners, small lambdas that forward to the
 * controller or the cheat window. Buttons arrive as button pointers, as components or as plain
 * objects; the ButtonOf overloads reduce the last two to a button, and OnClick adds the listener.
 * The controller's views must be filled beforehand, because they are read once here and a button
 * put there later gets no listener.
 */
#include "game/scene/ButtonBindings.h"

#include "game/controller/Controller.h"
#include "game/panels/CheatWindow.h"
#include "game/scene/WindowBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <functional>

namespace game {

namespace {

// A null button is skipped silently, so a part without a Button component leaves a dead control
// rather than a crash.
void OnClick(engine::Button* button, std::function<void()> action) {
    if (button != nullptr) {
        button->OnClick().AddListener(std::move(action));
    }
}

engine::Button* ButtonOf(engine::GameObject* part) {
    return part != nullptr ? part->GetComponent<engine::Button>() : nullptr;
}

engine::Button* ButtonOf(engine::Component* part) { return part != nullptr ? ButtonOf(part->GetGameObject()) : nullptr; }

}  // namespace

void ButtonBindings::Bind(Controller& controller, const WindowButtons& windows) {
    // The lambdas copy this pointer, so the controller has to outlive the buttons' listeners.
    Controller* game = &controller;
    const ControllerViews& views = controller.views;
    for (int line = 0; line < static_cast<int>(views.lineGrass.size()); ++line) {
        const LineView view = LineView::From(*views.lineGrass[line]);
        OnClick(ButtonOf(view.lineUpgradeBtn), [game, line] { game->UpgradeWindow(line); });
        OnClick(ButtonOf(view.lineUnlockBtn), [game, line] { game->UnlockLine(line); });
        OnClick(ButtonOf(view.lineResetBtn), [game, line] { game->ResetWindow(line); });
        OnClick(ButtonOf(view.lineArrowSpeed), [game, line] { game->LineFaster(line); });
    }
    OnClick(ButtonOf(views.portSecondaryBtn), [game] { game->UpgradePortWindow(); });
    OnClick(ButtonOf(views.portSpeedBtn), [game] { game->PortFaster(); });
    // The current line is read at the click, not at binding, so one shared window serves whichever
    // line is current by then.
    OnClick(windows.lineBuy, [game] { game->UpgradeLine(game->currentLine); });
    OnClick(windows.linePrestige, [game] { game->ResetLine(game->currentLine); });
    OnClick(windows.lineClose, [game] { game->UpgradeWindowClose(); });
    OnClick(windows.portBuy, [game] { game->UpgradePort(); });
    OnClick(windows.portClose, [game] { game->PortUpgradeWindowClose(); });
    OnClick(views.levelUpButton, [game] { game->LevelUpWindow(); });
    // Both level-up choices close the window first and differ only in the argument, 0 for plain
    // and 1 for fourfold.
    OnClick(windows.levelUpPlain, [game] {
        game->LevelUpWindowClose();
        game->LevelUp(0);
    });
    OnClick(windows.levelUpFourfold, [game] {
        game->LevelUpWindowClose();
        game->LevelUp(1);
    });
    OnClick(windows.levelUpClose, [game] { game->LevelUpWindowClose(); });
    OnClick(windows.birdPlain, [game] { game->CollectBird(); });
    OnClick(windows.birdFourfold, [game] { game->CollectBirdX4(); });
    OnClick(windows.birdClose, [game] { game->BirdWindowClose(); });
    OnClick(windows.welcomeBackCollect, [game] { game->CollectAwayEarnings(); });
    // Closing does the same as collecting, so dismissing this window does not forfeit the away
    // earnings.
    OnClick(windows.welcomeBackClose, [game] { game->CollectAwayEarnings(); });
    OnClick(windows.welcomeBackDouble, [game] { game->CollectAwayEarningsX2(); });
    OnClick(ButtonOf(views.doubleBoostOffer), [game] { game->DoubleBoost(); });
    OnClick(ButtonOf(views.boomBtn), [game] { game->BoomBoost(); });
    OnClick(ButtonOf(views.twoxBtn), [game] { game->TwoxBoost(); });
    OnClick(ButtonOf(views.fourxBtn), [game] { game->FourxBoost(); });
    OnClick(ButtonOf(views.settingsBtn), [game] { game->SettingsWindow(); });
    OnClick(windows.notifSwitch, [game] { game->Notif(); });
    OnClick(windows.vibrateSwitch, [game] { game->Vibr(); });
    OnClick(windows.settingsClose, [game] { game->SettingsClose(); });
}

void ButtonBindings::Bind(const CheatButtons& cheats) {
    // Not checked for null here: the listeners dereference it on a click, so it must stay valid as
    // long as they do.
    CheatWindow* window = cheats.window;
    OnClick(cheats.coins, [window] { window->AddCoins(); });
    OnClick(cheats.level, [window] { window->AddLevel(); });
    OnClick(cheats.gems, [window] { window->AddGems(); });
    OnClick(cheats.ui, [window] { window->EnableDisableUi(); });
    OnClick(cheats.reset, [window] { window->ResetGame(); });
    OnClick(cheats.close, [window] { window->DisableCheatWindow(); });
}

}  // namespace game
