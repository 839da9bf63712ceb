#include "game/scene/LineViewBuilder.h"

#include "game/art/AirportArt.h"
#include "game/art/ArtColor.h"
#include "game/art/UiArt.h"
#include "game/controller/ControllerScene.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Vector2 POINT{10.0f, 10.0f};
constexpr Vector2 BUTTON_SIZE{190.0f, 72.0f};
constexpr Vector2 BUTTON_AT{1010.0f, -60.0f};
constexpr Vector2 HALLWAY_SIZE{128.0f, 48.0f};

// An animator that pulses while its "Active" flag is set.
void AddPulse(engine::GameObject& object) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddState(engine::AnimatorState::Still("Idle"));
    animator->AddState(engine::AnimatorState::Pulse("Ready", 0.9f, 0.08f));
    animator->AddTransition({"Idle", "Ready", ViewNames::ACTIVE, true, false});
    animator->AddTransition({"Ready", "Idle", ViewNames::ACTIVE, false, false});
}

engine::Image* Button(const std::string& name, engine::Transform* view, Vector2 centre, Vector2 size,
                      ButtonLook look, const std::string& caption) {
    engine::Image* image = SceneParts::Image(name, view, centre, size, UiArt::Button(look));
    image->SetRaycastTarget(true);
    image->GetGameObject()->AddComponent<engine::Button>()->SetTargetGraphic(image);
    auto* label = SceneParts::Label("Caption", image->GetTransform(), {0.0f, 0.0f}, size, 0.13f, Color::White(),
                                    engine::TextAlign::Center, {0.5f, 0.5f});
    label->SetBold(true);
    label->SetText(caption);
    return image;
}

void Hide(engine::Component* part) { part->GetGameObject()->SetActive(false); }

}  // namespace

engine::Image* LineViewBuilder::Build(engine::Transform& content, int line) {
    const float height = SceneLayout::LINE_HEIGHT;
    const float width = SceneLayout::CONTENT_WIDTH;
    engine::Image* grass = SceneParts::Image("Line" + std::to_string(line), &content,
                                             {width * 0.5f, -height * (static_cast<float>(line) + 0.5f)}, {width, height},
                                             std::nullopt, Color::FromBytes(152, 123, 102));
    // Drags on the line views scroll the list.
    grass->SetRaycastTarget(true);
    engine::Transform* view = grass->GetTransform();

    // 0: the terminal hall, where figures wait for their queue.
    SceneParts::Image("Hall", view, {SceneLayout::HALL_WIDTH * 0.5f, -height * 0.5f}, {SceneLayout::HALL_WIDTH, height},
                      SceneParts::Solid(), ArtColor::Rgb(0xE9DFC9));
    // 1: the small walkway to the gate of a grown line.
    Hide(SceneParts::Image("Platform", view, {470.0f, -185.0f}, HALLWAY_SIZE, AirportArt::Hallway()));
    // 2, 3, 4: the name, the earnings and the queue counter.
    SceneParts::Label("Name", view, {590.0f, -30.0f}, {600.0f, 44.0f}, 0.17f, Color::White())->SetBold(true);
    SceneParts::Label("Earnings", view, {590.0f, -70.0f}, {600.0f, 36.0f}, 0.14f, ArtColor::Rgb(0xFFE97A));
    SceneParts::Label("Queue", view, {135.0f, -36.0f}, {200.0f, 40.0f}, 0.14f, ArtColor::Rgb(0x3E3A36),
                      engine::TextAlign::Center)
        ->SetBold(true);
    // 5: the runway the planes land on, turn on and take off from.
    Hide(SceneParts::Image("Road", view, {650.0f, -352.0f}, {950.0f, 275.0f}, AirportArt::Runway()));
    // 6: the baggage conveyor.
    Hide(SceneParts::Image("Conveyor", view, {570.0f, -140.0f}, {192.0f, 48.0f}, AirportArt::Conveyor()));
    // 7: the tree of a grown line.
    Hide(SceneParts::Image("Tree", view, {1075.0f, -170.0f}, {64.0f, 84.0f}, AirportArt::Tree()));
    // 8: the point the planes turn about.
    SceneParts::Rect("TurningPoint", view, SceneLayout::TURNING_POINT, POINT);
    // 9: the waiting area in front of the gate.
    SceneParts::Image("QueueArea", view, {265.0f, -135.0f}, {260.0f, 80.0f}, AirportArt::QueueArea());
    // 10, 11: the head of the queue and where planes arrive.
    SceneParts::Rect("QueueHead", view, SceneLayout::QUEUE_HEAD, POINT);
    SceneParts::Rect("PlaneStart", view, SceneLayout::PLANE_START, POINT);
    // 12, 13: the upgrade and unlock buttons.
    engine::Image* upgrade = Button("Upgrade", view, BUTTON_AT, BUTTON_SIZE, ButtonLook::CannotAfford, "UPGRADE");
    AddPulse(*upgrade->GetGameObject());
    Hide(upgrade);
    Button("Unlock", view, {560.0f, -300.0f}, {300.0f, 100.0f}, ButtonLook::Unlock, "UNLOCK");
    // 14: the upgrade arrow, which becomes the prestige medal.
    engine::Image* arrow = SceneParts::Image("UpgradeArrow", view, {1100.0f, -40.0f}, {48.0f, 56.0f}, UiArt::UpgradeArrow());
    AddPulse(*arrow->GetGameObject());
    Hide(arrow);
    // 15: the plus on the unlock button.
    SceneParts::Image("UnlockPlus", view, {445.0f, -300.0f}, {48.0f, 48.0f}, UiArt::Plus());
    // 16: the speed arrow painted on the runway.
    engine::Image* speedArrow = SceneParts::Image("SpeedArrow", view, {760.0f, -345.0f}, {96.0f, 66.0f},
                                                  UiArt::SpeedArrow(SpeedArrowLook::Idle));
    AddPulse(*speedArrow->GetGameObject());
    speedArrow->SetRaycastTarget(true);
    speedArrow->GetGameObject()->AddComponent<engine::Button>()->SetTargetGraphic(speedArrow);
    Hide(speedArrow);
    // 17: the gate's stand.
    SceneParts::Image("Gate", view, SceneLayout::GATE, {192.0f, 128.0f}, AirportArt::Platform());
    // 18, 19: the walkways of a grown line.
    Hide(SceneParts::Image("SmallHallway2", view, {470.0f, -185.0f}, HALLWAY_SIZE, AirportArt::GlassHallway()));
    Hide(SceneParts::Image("Hallway2", view, {720.0f, -140.0f}, HALLWAY_SIZE, AirportArt::Hallway()));
    // 20: the prestige reset button.
    Hide(Button("Reset", view, BUTTON_AT, BUTTON_SIZE, ButtonLook::Reset, "RESET"));
    return grass;
}

}  // namespace game
