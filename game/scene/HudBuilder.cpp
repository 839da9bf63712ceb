/*
 * Builds the overlay canvas and stores its labels, buttons, animators and pointers in the
 * controller's views, through which later code reaches them. Build creates the canvas and a
 * fixed-size frame, then hands the frame to one helper per group: balance, level-up, port, boosts
 * and settings. The small helpers above those make the recurring pieces, such as captions, hidden
 * buttons and timers. Clicks are not bound here; the buttons only get their component and target
 * graphic. The view of the first line must exist before Build runs, since two tutorial pointers
 * become its children.
 */
#include "game/scene/HudBuilder.h"

#include "game/art/ArtColor.h"
#include "game/art/PeopleArt.h"
#include "game/art/UiArt.h"
#include "game/controller/ControllerScene.h"
#include "game/scene/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// The overlay is laid out on a 1080 x 1920 portrait frame, origin at its centre. The frame spans
// the screen's width and hangs from its top, as the playfield does, so the overlay stays on the
// parts of the top band it belongs to on any portrait screen.
constexpr Vector2 FRAME{1080.0f, 1920.0f};
// Anchor for parts positioned from the middle of their parent, with x to the right and y upwards.
constexpr Vector2 CENTRE{0.5f, 0.5f};
// The frame's top edge seen from its centre, 960 units up, so TOP - 60 is a row 60 units below the
// top.
constexpr float TOP = FRAME.y * 0.5f;

engine::Text* HudLabel(const std::string& name, engine::Transform* parent, Vector2 centre, Vector2 size, float fontSize,
                       engine::TextAlign align = engine::TextAlign::Center) {
    auto* label = SceneParts::Label(name, parent, centre, size, fontSize, Color::White(), align, CENTRE);
    label->SetBold(true);
    return label;
}

// Pulses for as long as the ACTIVE parameter is true. A transition is declared for each direction,
// since without the second one the object would stay in Ready after the parameter is cleared.
// Whoever holds the animator drives it through that parameter.
engine::Animator* PulseWhenActive(engine::GameObject& object) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddState(engine::AnimatorState::Still("Idle"));
    animator->AddState(engine::AnimatorState::Pulse("Ready", 0.9f, 0.08f));
    animator->AddTransition({"Idle", "Ready", ViewNames::ACTIVE, true, false});
    animator->AddTransition({"Ready", "Idle", ViewNames::ACTIVE, false, false});
    return animator;
}

// The returned object starts inactive and its caption is a child, so a single SetActive on it
// shows or hides the whole button.
engine::GameObject* HiddenButton(const std::string& name, engine::Transform* parent, Vector2 centre, const std::string& caption) {
    engine::Image* image = SceneParts::Image(name, parent, centre, {230.0f, 86.0f}, UiArt::Button(ButtonLook::Affordable),
                                             Color::White(), CENTRE);
    // Lets the image receive touches; the Button component relies on its graphic being hit.
    image->SetRaycastTarget(true);
    image->GetGameObject()->AddComponent<engine::Button>()->SetTargetGraphic(image);
    HudLabel("Caption", image->GetTransform(), {0.0f, 0.0f}, {230.0f, 86.0f}, 34.0f)->SetText(caption);
    image->GetGameObject()->SetActive(false);
    return image->GetGameObject();
}

// Hands back two things: the object to show or hide as the return value, and the text to update
// through the reference parameter. The label is assigned even though the timer starts inactive, so
// its text can be set before it is shown.
engine::GameObject* Timer(const std::string& name, engine::Transform* parent, Vector2 centre, engine::Text*& label) {
    engine::Image* back = SceneParts::Image(name, parent, centre, {200.0f, 70.0f}, UiArt::Panel(),
                                            Color::White().WithAlpha(0.85f), CENTRE);
    label = HudLabel("Time", back->GetTransform(), {0.0f, 0.0f}, {200.0f, 70.0f}, 36.0f);
    label->SetColor(ArtColor::Rgb(0x3E3A36));
    back->GetGameObject()->SetActive(false);
    return back->GetGameObject();
}

// The anchor picks the point of the parent that the position counts from: the middle for the
// overlay's frame, the top left corner for a line view, where y is therefore negative. The pulse
// is the animator's one state and needs no parameter, so activating the object is enough.
engine::GameObject* Pointer(const std::string& name, engine::Transform* parent, Vector2 centre, Vector2 size, Vector2 anchor) {
    engine::Image* pointer = SceneParts::Image(name, parent, centre, size, UiArt::UpgradeArrow(), Color::White(), anchor);
    engine::GameObject* object = pointer->GetGameObject();
    object->AddComponent<engine::Animator>()->AddState(engine::AnimatorState::Pulse("Point", 0.7f, 0.2f));
    object->SetActive(false);
    return object;
}

void BuildBalance(ControllerViews& views, engine::Transform* hud) {
    // Centred 110 below the top and 220 high, the bar covers y from 740 to 960, flush with the
    // frame's upper edge.
    SceneParts::Image("TopBar", hud, {0.0f, TOP - 110.0f}, {1080.0f, 220.0f}, SceneParts::Solid(),
                      Color::Black().WithAlpha(0.35f), CENTRE);
    views.moneyLargeText = HudLabel("Money", hud, {0.0f, TOP - 60.0f}, {760.0f, 80.0f}, 64.0f);
    auto* animator = views.moneyLargeText->GetGameObject()->AddComponent<engine::Animator>();
    animator->AddState(engine::AnimatorState::Still("Idle"));
    // The state bears the name the views use for a balance change and does not loop: the scale
    // rises to 1.08 and ends at 1 again, so the label keeps its size between changes.
    animator->AddState({ViewNames::MONEY_CHANGED, 0.25f, false,
                        engine::AnimationCurve{{{0.0f, 1.0f}, {0.4f, 1.08f}, {1.0f, 1.0f}}}, std::nullopt});
    views.moneyLargeAnimation = animator;
    views.moneySmallText = HudLabel("MoneyShort", hud, {0.0f, TOP - 125.0f}, {500.0f, 50.0f}, 40.0f);
    views.moneySmallText->SetColor(ArtColor::Rgb(0xFFE97A));

    views.levelText = HudLabel("Level", hud, {-400.0f, TOP - 60.0f}, {260.0f, 60.0f}, 44.0f, engine::TextAlign::Left);
    // The icon spans x from 350 to 390 and the counter's box starts at 450 - 60 = 390, so the
    // left-aligned number follows directly.
    engine::Image* counter = SceneParts::Image("PassengerIcon", hud, {370.0f, TOP - 60.0f}, {40.0f, 66.0f},
                                               PeopleArt::Passenger(1), Color::White(), CENTRE);
    views.passCountText = HudLabel("Passengers", hud, {450.0f, TOP - 60.0f}, {120.0f, 60.0f}, 44.0f, engine::TextAlign::Left);
    views.passCountText->SetText("0");
    // Keeps the icon's transform, not the counter label's.
    views.passCountCanvas = counter->GetTransform();
}

void BuildLevelUp(ControllerViews& views, engine::Transform* hud) {
    const Vector2 barAt{-90.0f, TOP - 180.0f};
    SceneParts::Image("ProgressFrame", hud, barAt, {360.0f, 44.0f}, UiArt::ProgressFrame(), Color::White(), CENTRE);
    // The fill slides in from the left inside its mask; at 0 it is full.
    engine::Image* track = SceneParts::Image("ProgressTrack", hud, barAt, {333.0f, 30.0f}, std::nullopt,
                                             Color::Clear(), CENTRE);
    track->GetGameObject()->AddComponent<engine::RectMask>();
    // Starts one full width to the left, where the mask hides it completely and the bar reads
    // empty. Moving it to x = -166.5 shows half. The track's width and this offset must stay
    // equal, or an empty bar would show a sliver or lag before filling.
    engine::Image* fill = SceneParts::Image("ProgressFill", track->GetTransform(), {-333.0f, 0.0f}, {333.0f, 30.0f},
                                            UiArt::ProgressFill(), Color::White(), CENTRE);
    views.progressBarImg = fill->GetTransform();
    views.levelUpBtn = SceneParts::Image("LevelUp", hud, {200.0f, TOP - 180.0f}, {190.0f, 72.0f},
                                         UiArt::Button(ButtonLook::CannotAfford), Color::White(), CENTRE);
    views.levelUpBtn->SetRaycastTarget(true);
    views.levelUpButton = views.levelUpBtn->GetGameObject()->AddComponent<engine::Button>();
    views.levelUpButton->SetTargetGraphic(views.levelUpBtn);
    HudLabel("Caption", views.levelUpBtn->GetTransform(), {0.0f, 0.0f}, {190.0f, 72.0f}, 30.0f)->SetText("LEVEL UP");
    views.levelUpAnimation = PulseWhenActive(*views.levelUpBtn->GetGameObject());
    // A child of the frame rather than of the button, so it does not take part in the button's
    // pulse and is shown or hidden separately.
    engine::Image* arrow = SceneParts::Image("LevelUpArrow", hud, {290.0f, TOP - 155.0f}, {48.0f, 56.0f},
                                             UiArt::UpgradeArrow(), Color::White(), CENTRE);
    arrow->GetGameObject()->SetActive(false);
    views.levelUpArrow = arrow->GetGameObject();
}

void BuildPort(ControllerViews& views, engine::Transform* hud) {
    views.portSecondaryBtn = SceneParts::Image("Port", hud, {-365.0f, 560.0f}, {190.0f, 72.0f},
                                               UiArt::Button(ButtonLook::CannotAfford), Color::White(), CENTRE);
    views.portSecondaryBtn->SetRaycastTarget(true);
    views.portSecondaryBtn->GetGameObject()->AddComponent<engine::Button>()->SetTargetGraphic(views.portSecondaryBtn);
    HudLabel("Caption", views.portSecondaryBtn->GetTransform(), {0.0f, 0.0f}, {190.0f, 72.0f}, 30.0f)->SetText("PORT");
    views.portSecondaryAnimation = PulseWhenActive(*views.portSecondaryBtn->GetGameObject());
    engine::Image* arrow = SceneParts::Image("PortArrow", hud, {-275.0f, 585.0f}, {48.0f, 56.0f}, UiArt::UpgradeArrow(),
                                             Color::White(), CENTRE);
    // Showing the arrow and pulsing it are separate: the object has to be activated, and the
    // animator's parameter set, for it to move.
    views.portArrowAnimation = PulseWhenActive(*arrow->GetGameObject());
    arrow->GetGameObject()->SetActive(false);
    views.portArrow = arrow->GetGameObject();
    views.portSpeedBtn = SceneParts::Image("PortSpeed", hud, {-150.0f, 560.0f}, {110.0f, 76.0f},
                                           UiArt::SpeedArrow(SpeedArrowLook::Idle), Color::White(), CENTRE);
    views.portSpeedBtn->SetRaycastTarget(true);
    views.portSpeedBtn->GetGameObject()->AddComponent<engine::Button>()->SetTargetGraphic(views.portSpeedBtn);
    // This animator is not stored in the views, so code that needs it has to get it from the
    // button's object.
    PulseWhenActive(*views.portSpeedBtn->GetGameObject());
}

void BuildBoosts(ControllerViews& views, engine::Transform* hud) {
    // At y = 670 the buttons reach down to 627, which clears the port button's upper edge at 596.
    const float row = TOP - 290.0f;
    views.doubleBoostOffer = HiddenButton("DoubleMoneyOffer", hud, {-400.0f, row}, "2X $");
    // Takes exactly the place and size of the offer above; both start hidden, and showing them
    // together would stack one on the other.
    engine::Image* panel = SceneParts::Image("DoubleMoney", hud, {-400.0f, row}, {230.0f, 86.0f},
                                             UiArt::Button(ButtonLook::Unlock), Color::White(), CENTRE);
    HudLabel("Caption", panel->GetTransform(), {0.0f, 0.0f}, {230.0f, 86.0f}, 34.0f)->SetText("$ x2");
    panel->GetGameObject()->SetActive(false);
    views.doubleBoostPanel = panel->GetGameObject();
    // Beside its panel: below it the timer would cover the port button.
    views.leftTimer = Timer("DoubleMoneyTimer", hud, {-160.0f, row}, views.leftTimerText);
    // The three speed offers and the speed timer share one spot, so at most one of them should be
    // active at a time.
    views.boomBtn = HiddenButton("BoomOffer", hud, {400.0f, row}, "BOOM");
    views.twoxBtn = HiddenButton("TwofoldOffer", hud, {400.0f, row}, "SPEED x2");
    views.fourxBtn = HiddenButton("FourfoldOffer", hud, {400.0f, row}, "SPEED x3");
    views.rightTimer = Timer("SpeedTimer", hud, {400.0f, row}, views.rightTimerText);
}

void BuildSettingsButton(ControllerViews& views, engine::Transform* hud) {
    views.settingsBtn = SceneParts::Image("Settings", hud, {470.0f, TOP - 180.0f}, {110.0f, 72.0f},
                                          UiArt::Button(ButtonLook::Affordable), Color::White(), CENTRE);
    views.settingsBtn->SetRaycastTarget(true);
    views.settingsBtn->GetGameObject()->AddComponent<engine::Button>()->SetTargetGraphic(views.settingsBtn);
    HudLabel("Caption", views.settingsBtn->GetTransform(), {0.0f, 0.0f}, {110.0f, 72.0f}, 30.0f)->SetText("SET");
}

}  // namespace

void HudBuilder::Build(ControllerViews& views, engine::Transform& lineZero) {
    engine::GameObject* root = engine::GameObject::Create("Hud");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution(FRAME);
    // Zero scales by width alone: a screen 720 wide gives a factor of 2/3, making the frame 1280
    // high whatever the screen's height.
    canvas->SetMatchWidthOrHeight(0.0f);
    canvas->SetSortingOrder(1);
    // Anchored to the top middle with its centre 960 below, so the frame's upper edge meets the
    // screen's and spare height on a taller screen is left at the bottom.
    engine::Transform* hud =
        SceneParts::Rect("Frame", root->GetTransform(), {0.0f, -TOP}, FRAME, {0.5f, 1.0f})->GetTransform();
    BuildBalance(views, hud);
    BuildLevelUp(views, hud);
    BuildPort(views, hud);
    BuildBoosts(views, hud);
    BuildSettingsButton(views, hud);
    // The position in this list is the pointer's index, so reordering affects code that picks one
    // by number. The two under the first line move with it, while the others stay fixed on the
    // overlay. The last sits at y = 710, just under the level-up button, whose lower edge is at
    // 744.
    views.tutorPoints = {
        Pointer("PointerPort", hud, {-150.0f, 480.0f}, {48.0f, 56.0f}, CENTRE),
        Pointer("PointerSpeedArrow", &lineZero, {760.0f, -410.0f}, {48.0f, 56.0f}, {0.0f, 1.0f}),
        Pointer("PointerUpgrade", &lineZero, {1010.0f, -125.0f}, {48.0f, 56.0f}, {0.0f, 1.0f}),
        Pointer("PointerLevelUp", hud, {200.0f, TOP - 250.0f}, {48.0f, 56.0f}, CENTRE),
    };
}

}  // namespace game
