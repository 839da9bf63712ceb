/*
 * Builds the pop-up windows on one canvas and the debug panel on another. Each builder stores the
 * labels and objects that change later in the views and hands the tappable buttons back to the
 * caller; no click actions are attached here. The pop-up windows start inactive and have to be
 * shown by whoever holds the views, while the speed hint is visible from the start. Build must run
 * before BuildCheatWindow, which finds the finished canvas by its name.
 */
#include "game/scene/WindowBuilder.h"

#include "game/art/ArtColor.h"
#include "game/art/UiArt.h"
#include "game/art/VehicleArt.h"
#include "game/controller/ControllerScene.h"
#include "game/panels/CheatWindow.h"
#include "game/panels/DestroyOverTime.h"
#include "game/panels/NewPlanePanel.h"
#include "game/scene/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// Laid out on a 1080 x 1920 portrait screen, origin at its centre.
constexpr Vector2 CENTRE{0.5f, 0.5f};
// On a width of 1080 this leaves a margin of 90 on each side.
constexpr Vector2 WINDOW_SIZE{900.0f, 1000.0f};
constexpr Vector2 BUY_SIZE{420.0f, 130.0f};
// Height of the first row's centre above the middle of the window; each further row sits ROW_STEP
// lower.
constexpr float ROW_START = 250.0f;
constexpr float ROW_STEP = 150.0f;
const Color INK = ArtColor::Rgb(0x3E3A36);

// Unlike SceneParts::Label, positions here are measured from the parent's centre and the text is
// bold. The label starts without text, so callers set it or keep the pointer to fill it later.
engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 centre, Vector2 size, float fontSize,
                    Color color = INK, engine::TextAlign align = engine::TextAlign::Center) {
    auto* label = SceneParts::Label(name, parent, centre, size, fontSize, color, align, CENTRE);
    label->SetBold(true);
    return label;
}

// Needed for each tappable image, because SceneParts::Image switches raycasts off and taps would
// otherwise pass through.
engine::Button* ButtonOn(engine::Image& image) {
    image.SetRaycastTarget(true);
    auto* button = image.GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(&image);
    return button;
}

// Makes only the look of a button; it does not react to taps until it goes through ButtonOn. Pass
// `label` to keep the caption's text when it changes later, such as a price; leave it null for a
// fixed caption.
engine::Image* CaptionButton(const std::string& name, engine::Transform* parent, Vector2 centre, Vector2 size,
                             ButtonLook look, const std::string& caption, engine::Text** label = nullptr) {
    engine::Image* image = SceneParts::Image(name, parent, centre, size, UiArt::Button(look), Color::White(), CENTRE);
    engine::Text* text = Label("Caption", image->GetTransform(), {0.0f, 0.0f}, size, 48.0f, Color::White());
    text->SetText(caption);
    if (label != nullptr) {
        *label = text;
    }
    return image;
}

// A hidden window: a dimmed backdrop that takes the taps meant for the airport below, the panel
// with its title, and a close button.
engine::GameObject* Window(const std::string& name, engine::Transform* parent, engine::Button*& close) {
    // Far larger than the 1080 x 1920 layout, so that taller screens are covered as well. Further
    // content is added to this backdrop, beside the panel image and not under it.
    engine::Image* backdrop = SceneParts::Image(name, parent, {0.0f, 0.0f}, {4000.0f, 4000.0f}, SceneParts::Solid(),
                                                Color::Black().WithAlpha(0.55f), CENTRE);
    backdrop->SetRaycastTarget(true);
    SceneParts::Image("Panel", backdrop->GetTransform(), {0.0f, 0.0f}, WINDOW_SIZE, UiArt::Panel(), Color::White(), CENTRE);
    // Centred at (390, 440) with a side of 110, the button reaches x 445 and y 495, just inside
    // the panel's corner at (450, 500).
    engine::Image* closeImage = CaptionButton("Close", backdrop->GetTransform(), {390.0f, 440.0f}, {110.0f, 110.0f},
                                              ButtonLook::Reset, "X");
    close = ButtonOn(*closeImage);
    // Deactivating the backdrop hides everything under it, including parts that are added after
    // this call.
    backdrop->GetGameObject()->SetActive(false);
    return backdrop->GetGameObject();
}

// A caption on the left and its value on the right; returns the value's label.
engine::Text* Row(engine::Transform* panel, int row, const std::string& caption) {
    // Rows 0, 1 and 2 land at y 250, 100 and -50, which keeps them clear of the buy button, whose
    // top edge is at -275.
    const float y = ROW_START - ROW_STEP * static_cast<float>(row);
    // The caption spans x -390 to -10 and the value 30 to 410, so long texts have a gap of 40
    // between them. The two labels need different names, hence the suffix.
    Label(caption + "Caption", panel, {-200.0f, y}, {380.0f, 120.0f}, 46.0f, INK, engine::TextAlign::Left)->SetText(caption);
    return Label(caption, panel, {220.0f, y}, {380.0f, 120.0f}, 46.0f, INK, engine::TextAlign::Right);
}

// An invisible container as large as the window and centred on it, so its children use the same
// coordinates as the window's own. It lets a set of parts be shown or hidden together.
engine::GameObject* Group(const std::string& name, engine::Transform* parent) {
    return SceneParts::Rect(name, parent, {0.0f, 0.0f}, WINDOW_SIZE, CENTRE);
}

// Holds two alternative contents in the same place: the upgrade rows with the buy button, and the
// prestige offer. The name and level lie outside both groups and stay visible whichever is active.
void BuildLineWindow(ControllerViews& views, engine::Transform* canvas, WindowButtons& buttons) {
    LineWindowViews& window = views.lineWindow;
    window.window = Window("UpgradePanel", canvas, buttons.lineClose);
    engine::Transform* root = window.window->GetTransform();
    window.nameText = Label("Name", root, {-40.0f, 420.0f}, {700.0f, 90.0f}, 52.0f);
    window.levelText = Label("Level", root, {0.0f, 340.0f}, {700.0f, 70.0f}, 44.0f, ArtColor::Rgb(0x6B5E50));

    window.upgradePanel = Group("UpgradeSmallWindow", root);
    engine::Transform* upgrade = window.upgradePanel->GetTransform();
    window.speedText = Row(upgrade, 0, "Speed");
    window.planesText = Row(upgrade, 1, "Planes");
    window.ticketText = Row(upgrade, 2, "Ticket");
    // Starts with the look of an unaffordable button and no price; both are placeholders until the
    // views are refreshed.
    window.buyBtn = CaptionButton("Buy", upgrade, {0.0f, -340.0f}, BUY_SIZE, ButtonLook::CannotAfford, "", &window.priceText);
    buttons.lineBuy = ButtonOn(*window.buyBtn);
    // A child of the button, so it moves and hides with it. At x 240 with a width of 60 it begins
    // exactly at the button's right edge, 210 from its centre.
    window.buyArrow = SceneParts::Image("BuyArrow", window.buyBtn->GetTransform(), {240.0f, 40.0f}, {60.0f, 70.0f},
                                        UiArt::UpgradeArrow(), Color::White(), CENTRE)
                          ->GetGameObject();

    window.resetPanel = Group("ResetSmallWindow", root);
    engine::Transform* reset = window.resetPanel->GetTransform();
    SceneParts::Image("Medal", reset, {0.0f, 120.0f}, {150.0f, 195.0f}, UiArt::Medal(1), Color::White(), CENTRE);
    Label("Offer", reset, {0.0f, -110.0f}, {760.0f, 200.0f}, 42.0f)
        ->SetText("Start the line again from level 1\nfor a medal and higher fares");
    engine::Image* prestige = CaptionButton("Prestige", reset, {0.0f, -340.0f}, BUY_SIZE, ButtonLook::Reset, "PRESTIGE");
    buttons.linePrestige = ButtonOn(*prestige);
    // Only the upgrade group is active at first. Both groups have a button at y -340, so showing
    // them together would stack the two.
    window.resetPanel->SetActive(false);
}

// Has the same frame as the line window but a single content, so the rows hang directly on the
// window.
void BuildPortWindow(ControllerViews& views, engine::Transform* canvas, WindowButtons& buttons) {
    PortWindowViews& window = views.portWindow;
    window.window = Window("UpgradeAirportPanel", canvas, buttons.portClose);
    engine::Transform* root = window.window->GetTransform();
    Label("Name", root, {-40.0f, 420.0f}, {700.0f, 90.0f}, 52.0f)->SetText("Airport");
    window.levelText = Label("Level", root, {0.0f, 340.0f}, {700.0f, 70.0f}, 44.0f, ArtColor::Rgb(0x6B5E50));
    window.speedText = Row(root, 0, "Bus speed");
    window.seatsText = Row(root, 1, "Bus seats");
    window.vipText = Row(root, 2, "VIP chance");
    // The port's buy button, price and arrow are stored in ControllerViews itself, while the line
    // window keeps its own inside LineWindowViews.
    views.portBuyBtn = CaptionButton("Buy", root, {0.0f, -340.0f}, BUY_SIZE, ButtonLook::CannotAfford, "", &views.portPriceText);
    buttons.portBuy = ButtonOn(*views.portBuyBtn);
    views.portBuyArrow = SceneParts::Image("BuyArrow", views.portBuyBtn->GetTransform(), {240.0f, 40.0f}, {60.0f, 70.0f},
                                           UiArt::UpgradeArrow(), Color::White(), CENTRE)
                             ->GetGameObject();
}

// Carries the buttons out of the shared bonus builder, because the level-up and bird windows store
// them in different fields of WindowButtons.
struct BonusButtons {
    engine::Button* plain = nullptr;
    engine::Button* fourfold = nullptr;
    engine::Button* close = nullptr;
};

// One layout for two windows that differ only in name, title and offer. The views are filled in
// place; the amounts on both buttons stay empty until the reward is known.
BonusButtons BuildBonusWindow(const std::string& name, const std::string& title, const std::string& offer,
                              BonusWindowViews& window, engine::Transform* canvas) {
    BonusButtons buttons;
    window.window = Window(name, canvas, buttons.close);
    engine::Transform* root = window.window->GetTransform();
    Label("Title", root, {-40.0f, 420.0f}, {700.0f, 90.0f}, 56.0f)->SetText(title);
    Label("Offer", root, {0.0f, 170.0f}, {760.0f, 200.0f}, 44.0f)->SetText(offer);
    engine::Image* plain = CaptionButton("Collect", root, {0.0f, -120.0f}, BUY_SIZE, ButtonLook::Affordable, "", &window.plainText);
    buttons.plain = ButtonOn(*plain);
    engine::Image* fourfold = CaptionButton("CollectFourfold", root, {0.0f, -320.0f}, BUY_SIZE, ButtonLook::Unlock, "",
                                            &window.fourfoldText);
    buttons.fourfold = ButtonOn(*fourfold);
    Label("Video", root, {0.0f, -420.0f}, {760.0f, 60.0f}, 34.0f, ArtColor::Rgb(0x6B5E50))->SetText("watch a video for x4");
    return buttons;
}

// Resembles a bonus window but adds a clock and the time away, and its second button doubles the
// reward instead of giving four times as much. The away text ends at y -45 and the collect button
// begins at -55, so there is little room for a taller text.
void BuildWelcomeBackWindow(ControllerViews& views, engine::Transform* canvas, WindowButtons& buttons) {
    WelcomeBackViews& window = views.welcomeBackWindow;
    window.window = Window("WelcomeBackPanel", canvas, buttons.welcomeBackClose);
    engine::Transform* root = window.window->GetTransform();
    Label("Title", root, {-40.0f, 420.0f}, {700.0f, 90.0f}, 56.0f)->SetText("Welcome back!");
    SceneParts::Image("Clock", root, {0.0f, 210.0f}, {220.0f, 220.0f}, UiArt::AwayClock(), Color::White(), CENTRE);
    window.awayText = Label("Away", root, {0.0f, 20.0f}, {760.0f, 130.0f}, 44.0f);
    engine::Image* collect = CaptionButton("Collect", root, {0.0f, -120.0f}, BUY_SIZE, ButtonLook::Affordable, "",
                                           &window.collectText);
    buttons.welcomeBackCollect = ButtonOn(*collect);
    engine::Image* doubled = CaptionButton("CollectDouble", root, {0.0f, -320.0f}, BUY_SIZE, ButtonLook::Unlock, "",
                                           &window.doubleText);
    buttons.welcomeBackDouble = ButtonOn(*doubled);
    Label("Video", root, {0.0f, -420.0f}, {760.0f, 60.0f}, 34.0f, ArtColor::Rgb(0x6B5E50))->SetText("watch a video for x2");
}

// A switch shows its state by its look: pulsing while on, still while off.
engine::Button* Switch(const std::string& name, engine::Transform* parent, float y, engine::Animator*& animator) {
    Label(name + "Caption", parent, {-200.0f, y}, {380.0f, 120.0f}, 46.0f, INK, engine::TextAlign::Left)->SetText(name);
    engine::Image* image = CaptionButton(name, parent, {220.0f, y}, {220.0f, 100.0f}, ButtonLook::Affordable, "ON / OFF");
    // Handed out through the reference so that the caller can set the flag; the button itself is
    // the return value. Setting ACTIVE to true leads from "Off" to "On", and false leads back.
    animator = image->GetGameObject()->AddComponent<engine::Animator>();
    animator->AddState(engine::AnimatorState::Still("Off"));
    animator->AddState(engine::AnimatorState::Pulse("On", 0.9f, 0.06f));
    animator->AddTransition({"Off", "On", ViewNames::ACTIVE, true, false});
    animator->AddTransition({"On", "Off", ViewNames::ACTIVE, false, false});
    return ButtonOn(*image);
}

void BuildSettings(ControllerViews& views, engine::Transform* canvas, WindowButtons& buttons) {
    SettingsViews& settings = views.settings;
    settings.tab = Window("SettingsPanel", canvas, buttons.settingsClose);
    engine::Transform* root = settings.tab->GetTransform();
    Label("Title", root, {-40.0f, 420.0f}, {700.0f, 90.0f}, 56.0f)->SetText("Settings");
    // The two similarly named fields differ: `buttons` receives the button to listen to,
    // `settings` the animator that shows the state.
    buttons.notifSwitch = Switch("Notifications", root, 150.0f, settings.notifSwitch);
    buttons.vibrateSwitch = Switch("Vibration", root, -50.0f, settings.vibrateSwitch);
}

void BuildNewPlanePanel(ControllerViews& views, engine::Transform* canvas) {
    engine::Image* panel = SceneParts::Image("NEWPLANE", canvas, {0.0f, 200.0f}, {700.0f, 520.0f}, UiArt::Panel(),
                                             Color::White(), CENTRE);
    panel->GetGameObject()->AddComponent<NewPlanePanel>();
    // The plane copy keeps its own size in world units; the holder scales it to fit its rectangle.
    constexpr Vector2 HOLDER_SIZE{360.0f, 240.0f};
    engine::GameObject* holder = SceneParts::Rect("PlaneHolder", panel->GetTransform(), {0.0f, 10.0f}, HOLDER_SIZE, CENTRE);
    const Vector2 plane = VehicleArt::Plane(0).WorldSize();
    // The smaller ratio wins so that the whole plane fits without distortion. A plane of 1.2 x 0.6
    // gives min(300, 400) = 300 and is shown at 360 x 180.
    const float scale = std::min(HOLDER_SIZE.x / plane.x, HOLDER_SIZE.y / plane.y);
    holder->GetTransform()->SetLocalScale({scale, scale, 1.0f});
    Label("LineName", panel->GetTransform(), {0.0f, -190.0f}, {640.0f, 80.0f}, 48.0f);
    Label("Title", panel->GetTransform(), {0.0f, 200.0f}, {640.0f, 80.0f}, 52.0f)->SetText("New line open!");
    panel->GetGameObject()->SetActive(false);
    views.newPlanePanel = panel->GetGameObject();
}

// Scaled by the screen's width, as the playfield is, so a window is never wider than the screen.
engine::GameObject* WindowCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // Zero takes only the width into account: a screen 540 pixels wide gets a scale of 0.5
    // whatever its height.
    canvas->SetMatchWidthOrHeight(0.0f);
    canvas->SetSortingOrder(sortingOrder);
    return root;
}

// Near the bottom of the screen, whatever its height.
void BuildHint(engine::Transform* canvas) {
    // Anchored to the middle of the screen's bottom edge, so y 140 counts upwards from there and
    // the label's lower edge is at 95.
    engine::Text* hint = SceneParts::Label("Hint", canvas, {0.0f, 140.0f}, {960.0f, 90.0f}, 40.0f, Color::White(),
                                           engine::TextAlign::Center, {0.5f, 0.0f});
    hint->SetBold(true);
    hint->SetText("Tap a runway's arrow for a burst of speed");
    // The hint is stored in neither the views nor the buttons, as its only controller is this
    // component.
    hint->GetGameObject()->AddComponent<DestroyOverTime>();
}

}  // namespace

// Call this after the "Hud" and "Windows" canvases exist, since it looks them up by name. Sorting
// order 10 puts the panel above the windows, which use 2.
CheatButtons WindowBuilder::BuildCheatWindow() {
    engine::GameObject* root = WindowCanvas("Debug", 10);
    CheatButtons buttons;
    // Sits on the canvas root and not on the panel, so it stays active while the panel is hidden.
    buttons.window = root->AddComponent<CheatWindow>();
    engine::Image* panel = SceneParts::Image("CheatPanel", root->GetTransform(), {0.0f, 0.0f}, {900.0f, 900.0f},
                                             UiArt::Panel(), Color::White(), CENTRE);
    engine::Transform* at = panel->GetTransform();
    Label("Title", at, {0.0f, 380.0f}, {800.0f, 80.0f}, 52.0f)->SetText("Debug");
    buttons.window->inputMirror = Label("Input", at, {0.0f, 270.0f}, {800.0f, 90.0f}, 56.0f, ArtColor::Rgb(0x1565C0));
    // The caption doubles as the object's name. Buttons are 360 wide and centred at x -200 and
    // 200, which leaves a gap of 40 between the columns.
    const auto button = [at](const std::string& caption, engine::Vector2 centre) {
        return ButtonOn(*CaptionButton(caption, at, centre, {360.0f, 110.0f}, ButtonLook::Affordable, caption));
    };
    buttons.coins = button("Coins", {-200.0f, 120.0f});
    buttons.level = button("Level", {200.0f, 120.0f});
    buttons.gems = button("Gems", {-200.0f, -30.0f});
    buttons.ui = button("UI", {200.0f, -30.0f});
    buttons.reset = button("Reset", {-200.0f, -180.0f});
    buttons.close = button("Close", {200.0f, -180.0f});
    panel->GetGameObject()->SetActive(false);
    buttons.window->panel = panel->GetGameObject();
    // The airport's own canvas stays: a clean capture shows the lines without their buttons.
    for (const char* name : {"Hud", "Windows"}) {
        // A canvas that is not found is skipped without an error, and the cheat window then does
        // not know about it.
        if (engine::GameObject* other = engine::SceneManager::Find(name)) {
            buttons.window->canvases.push_back(other->GetComponent<engine::Canvas>());
        }
    }
    return buttons;
}

// Creates the shared canvas first, as every window needs it as parent, and returns the buttons by
// value. The pointers refer to components in the scene, so they are usable only as long as those
// objects exist.
WindowButtons WindowBuilder::Build(ControllerViews& views) {
    engine::GameObject* root = WindowCanvas("Windows", 2);
    WindowButtons buttons;
    BuildLineWindow(views, root->GetTransform(), buttons);
    BuildPortWindow(views, root->GetTransform(), buttons);
    const BonusButtons levelUp = BuildBonusWindow("LevelUpPanel", "Level up!", "Collect your level bonus",
                                                  views.levelUpWindow, root->GetTransform());
    // The level-up and bird buttons have to be copied one by one; the other builders write into
    // `buttons` directly.
    buttons.levelUpPlain = levelUp.plain;
    buttons.levelUpFourfold = levelUp.fourfold;
    buttons.levelUpClose = levelUp.close;
    const BonusButtons bird = BuildBonusWindow("BirdPanel", "Lucky bird!", "It dropped a bag of coins",
                                               views.birdWindow, root->GetTransform());
    buttons.birdPlain = bird.plain;
    buttons.birdFourfold = bird.fourfold;
    buttons.birdClose = bird.close;
    BuildWelcomeBackWindow(views, root->GetTransform(), buttons);
    BuildSettings(views, root->GetTransform(), buttons);
    BuildNewPlanePanel(views, root->GetTransform());
    BuildHint(root->GetTransform());
    return buttons;
}

}  // namespace game
