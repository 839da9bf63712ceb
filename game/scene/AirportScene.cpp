#include "game/scene/AirportScene.h"

#include "game/actors/Scaler.h"
#include "game/ads/AdManager.h"
#include "game/ads/BannerSlot.h"
#include "game/analytics/FB_Analytics.h"
#include "game/analytics/GA_Analytics.h"
#include "game/art/AirportArt.h"
#include "game/art/UiArt.h"
#include "game/controller/Controller.h"
#include "game/controller/LineView.h"
#include "game/panels/CheatWindow.h"
#include "game/scene/ButtonBindings.h"
#include "game/scene/HudBuilder.h"
#include "game/scene/LineCatalogue.h"
#include "game/scene/LineViewBuilder.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"
#include "game/scene/ScenePrefabs.h"
#include "game/scene/TopBandBuilder.h"
#include "game/scene/WindowBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteAssets.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace game {

namespace {

using engine::Vector2;

// The camera fit: the playfield's extent, which it marks without drawing, and the Scaler that
// fits the main camera to it.
void BuildPlayfield() {
    const engine::Sprite solid = SceneParts::Solid();
    const Vector2 solidSize = solid.WorldSize();
    engine::SpriteRenderer* rink =
        SceneParts::WorldSprite("Playfield", nullptr, solid, {0.0f, 0.0f, 0.0f},
                                {SceneLayout::WORLD_SIZE.x / solidSize.x, SceneLayout::WORLD_SIZE.y / solidSize.y});
    rink->SetEnabled(false);
    // Particles are drawn through the main camera; there is no camera of their own to fit.
    rink->GetGameObject()->AddComponent<Scaler>()->rink = rink;
}

// The canvas of the line list and the bird measures in world units and, like the camera fit,
// spans the screen's width with the playfield's. It hangs from the main camera, centred on it in
// the plane z = 0, so its space is the world's wherever the fit puts the camera: what it holds
// lines up with the world above, and figures and planes cross between the two where they are.
engine::Transform* BuildAirportCanvas(engine::Transform& camera) {
    engine::GameObject* root = engine::GameObject::Create("Airport", &camera);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution(SceneLayout::WORLD_SIZE);
    canvas->SetMatchWidthOrHeight(0.0f);
    auto* area = root->GetComponent<engine::RectTransform>();
    area->SetLocalPosition({0.0f, 0.0f, -Scaler::CAMERA_Z});
    // Sized as on a portrait phone until the first frame fits it to the screen.
    area->SetSizeDelta(SceneLayout::WORLD_SIZE);
    return root->GetTransform();
}

// A layer whose units are content units, the scale planes and figures are made for.
engine::RectTransform* ContentSpace(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetLocalScale({SceneLayout::LINE_UNIT, SceneLayout::LINE_UNIT, 1.0f});
    return rect;
}

engine::RectTransform* BuildLineList(engine::Transform* canvas, int lineCount) {
    engine::GameObject* viewport = engine::GameObject::Create("LineList", canvas);
    auto* area = viewport->AddComponent<engine::RectTransform>();
    // From the sky's floor, which sits a fixed height below the screen's top, to the screen's bottom.
    const float topBand = SceneLayout::TOP_Y - SceneLayout::SKY_FLOOR_Y;
    area->SetAnchorMin({0.0f, 0.0f});
    area->SetAnchorMax({1.0f, 1.0f});
    area->SetPivot({0.5f, 1.0f});
    area->SetSizeDelta({0.0f, -topBand});
    area->SetAnchoredPosition({0.0f, -topBand});
    viewport->AddComponent<engine::RectMask>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();

    engine::RectTransform* content = ContentSpace("Content", area);
    // The content's left edge stays on the screen's whatever the screen's width.
    content->SetAnchorMin({0.5f, 1.0f});
    content->SetAnchorMax({0.5f, 1.0f});
    content->SetPivot({0.0f, 1.0f});
    content->SetAnchoredPosition({-SceneLayout::WORLD_SIZE.x * 0.5f, 0.0f});
    content->SetSizeDelta({SceneLayout::CONTENT_WIDTH, SceneLayout::LINE_HEIGHT * static_cast<float>(lineCount)});
    scroll->SetContent(content);
    return content;
}

ControllerSprites Sprites() {
    ControllerSprites sprites;
    sprites.classicButton = {UiArt::Button(ButtonLook::CannotAfford), UiArt::Button(ButtonLook::Affordable)};
    sprites.roadSp = {AirportArt::Runway(), AirportArt::GrandRunway(), AirportArt::Road()};
    sprites.hallwaySp = {AirportArt::Conveyor(), AirportArt::TwinConveyor()};
    sprites.smallHallwaySp = {AirportArt::Hallway(), AirportArt::GlassHallway()};
    sprites.medalSp = {UiArt::Medal(1), UiArt::Medal(2), UiArt::Medal(3)};
    sprites.arrowRoadSp = {UiArt::SpeedArrow(SpeedArrowLook::Idle), UiArt::SpeedArrow(SpeedArrowLook::Burst),
                           UiArt::SpeedArrow(SpeedArrowLook::Idle, true), UiArt::SpeedArrow(SpeedArrowLook::Burst, true)};
    return sprites;
}

void FillLines(Controller& controller) {
    for (const LineData& line : LineCatalogue::Lines()) {
        controller.AddLine({.name = std::string(line.name),
                            .level = line.level,
                            .prestige = line.prestige,
                            .speed = line.speed,
                            .planesCount = line.planesCount,
                            .ticketPrice = line.ticketPrice});
    }
}

ControllerPrefabs Prefabs(int lineCount) {
    ControllerPrefabs prefabs;
    prefabs.passenger = &ScenePrefabs::Load(ScenePrefabs::PASSENGER);
    for (int line = 0; line < lineCount; ++line) {
        prefabs.planes.push_back(&ScenePrefabs::Load(ScenePrefabs::PlanePath(line)));
    }
    prefabs.leftMoneyText = &ScenePrefabs::Load(ScenePrefabs::PASSENGER_LABEL);
    prefabs.rightMoneyText = &ScenePrefabs::Load(ScenePrefabs::FARE_LABEL);
    prefabs.starParticle = &ScenePrefabs::Load(ScenePrefabs::STAR_BURST);
    prefabs.planeSmoke = &ScenePrefabs::Load(ScenePrefabs::PLANE_SMOKE);
    prefabs.bird = &ScenePrefabs::Load(ScenePrefabs::BIRD);
    return prefabs;
}

// Purchases and plain bonuses wait for an interstitial, fourfold bonuses and boosts for a
// watched rewarded video.
void BuildAds(Controller& controller) {
    engine::GameObject* host = engine::GameObject::Create("AdManager");
    host->AddComponent<GA_Analytics>();
    host->AddComponent<FB_Analytics>();
    // Before the ad manager, so the banner is taken down while the manager still runs.
    host->AddComponent<BannerSlot>();
    host->AddComponent<AdManager>();
    controller.interstitialGate = [](std::function<void()> action) {
        if (AdManager* ads = AdManager::Instance()) {
            ads->ShowInterstitial(std::move(action));
        } else {
            action();
        }
    };
    controller.rewardedGate = [](std::function<void()> reward) {
        if (AdManager* ads = AdManager::Instance()) {
            ads->ShowRewardedVideo(std::move(reward));
        }
    };
}

// What the debug panel's interface switch leaves out of a clean capture: the lines' buttons and
// labels, the arrows painted on their runways and the terminal's signs.
void ListCleanCapture(CheatWindow& cheats, const ControllerViews& views) {
    for (engine::Image* grass : views.lineGrass) {
        const LineView line = LineView::From(*grass);
        for (engine::GameObject* part :
             {line.lineUpgradeBtn->GetGameObject(), line.lineUnlockBtn->GetGameObject(), line.lineResetBtn->GetGameObject(),
              line.lineNameText->GetGameObject(), line.lineDescText->GetGameObject(),
              line.linePeopleCounter->GetGameObject(), line.lineUnlockPlus}) {
            cheats.uiObjects.push_back(part);
        }
        cheats.swappableImages.push_back({line.lineArrowSpeed, line.lineArrowSpeed->GetSprite(), std::nullopt});
    }
    if (engine::GameObject* terminal = engine::SceneManager::Find("Terminal")) {
        cheats.airport = terminal->GetComponent<engine::SpriteRenderer>();
        cheats.airportEnabled = AirportArt::Terminal();
        cheats.airportDisabled = AirportArt::UnsignedTerminal();
    }
}

}  // namespace

void AirportScene::Register() {
    static bool registered = false;
    if (!registered) {
        engine::SceneManager::RegisterScene(std::string(NAME), Build);
        registered = true;
    }
}

void AirportScene::Build() {
    const int lineCount = static_cast<int>(LineCatalogue::Lines().size());
    engine::SortingLayers::Define({std::string(Controller::UNDER_MASK_LAYER)});
    ScenePrefabs::Register(lineCount);
    engine::SpriteAssets::Register("coin", {UiArt::Coin()});

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(std::string(engine::Camera::MainCameraTag));
    camera->GetTransform()->SetPosition({0.0f, 0.0f, Scaler::CAMERA_Z});
    camera->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::FromBytes(24, 30, 48));
    BuildPlayfield();

    ControllerViews views;
    TopBandBuilder::Build(views);
    engine::Transform* canvas = BuildAirportCanvas(*camera->GetTransform());
    engine::RectTransform* content = BuildLineList(canvas, lineCount);
    views.content = content;
    for (int line = 0; line < lineCount; ++line) {
        views.lineGrass.push_back(LineViewBuilder::Build(*content, line));
    }
    views.birdCanvas = ContentSpace("Birds", canvas);
    HudBuilder::Build(views, *views.lineGrass.front()->GetTransform());
    const WindowButtons windowButtons = WindowBuilder::Build(views);

    auto* controller = camera->AddComponent<Controller>();
    controller->views = std::move(views);
    controller->sprites = Sprites();
    controller->prefabs = Prefabs(lineCount);
    FillLines(*controller);
    ButtonBindings::Bind(*controller, windowButtons);
    BuildAds(*controller);
    if (engine::Settings::GetBool(CheatWindow::DEBUG_SETTING)) {
        const CheatButtons cheats = WindowBuilder::BuildCheatWindow();
        ListCleanCapture(*cheats.window, controller->views);
        ButtonBindings::Bind(cheats);
    }
}

}  // namespace game
