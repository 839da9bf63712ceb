/*
 * Builds the template objects that the airport copies at run time and registers a factory for each
 * under a resource path. Register has to run before Load, which looks a template up by the same
 * path and throws when there is none. The factories make detached objects, so a template is not
 * placed under a parent here. The fixed templates are registered once, while plane templates can
 * grow in number with later calls.
 */
#include "game/scene/ScenePrefabs.h"

#include "game/actors/AddMoneyText.h"
#include "game/actors/Bird.h"
#include "game/actors/Passenger.h"
#include "game/actors/Plane.h"
#include "game/art/BirdArt.h"
#include "game/art/PeopleArt.h"
#include "game/art/UiArt.h"
#include "game/art/VehicleArt.h"
#include "game/controller/ControllerScene.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <memory>
#include <stdexcept>

namespace game {

namespace {

using engine::GameObject;

// The look shared by the smoke trail and the plane smoke; they differ only in the number, lifetime
// and size of their puffs.
engine::ParticleBurst::Settings Smoke(int count, float lifetime, float size) {
    engine::ParticleBurst::Settings settings;
    settings.count = count;
    settings.lifetime = lifetime;
    settings.minSpeed = 0.03f;
    settings.maxSpeed = 0.18f;
    settings.size = size;
    settings.sprite = VehicleArt::SmokePuff();
    settings.color = engine::Color::White().WithAlpha(0.8f);
    return settings;
}

// Starts in outfit 0 but carries a sprite for each outfit, pushed in order so that an index into
// passSprite is the outfit number. The VIP sprite is kept apart from that list.
std::unique_ptr<GameObject> MakePassenger() {
    auto figure = GameObject::CreateDetached("Passenger");
    figure->AddComponent<engine::SpriteRenderer>(PeopleArt::Passenger(0));
    auto* passenger = figure->AddComponent<Passenger>();
    for (int outfit = 0; outfit < PeopleArt::kOutfitCount; ++outfit) {
        passenger->passSprite.push_back(PeopleArt::Passenger(outfit));
    }
    passenger->vipSp = PeopleArt::Vip();
    return figure;
}

std::unique_ptr<GameObject> MakePlane(int line) {
    auto plane = GameObject::CreateDetached("Plane" + std::to_string(line));
    // Planes arrive nose first towards -x and turn round to face +x at the gate.
    plane->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    plane->AddComponent<engine::SpriteRenderer>(VehicleArt::Plane(line));
    plane->AddComponent<Plane>();
    return plane;
}

std::unique_ptr<GameObject> MakeButtonZone() {
    auto zone = GameObject::CreateDetached("ButtonZone");
    auto* rect = zone->AddComponent<engine::RectTransform>();
    // The anchors span the whole parent, so the size delta below is added to the parent's size
    // instead of replacing it. Over a 190 x 72 button the zone measures 230 x 112, which is 20
    // more on each side.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // Reaches a fingertip beyond the button on every side.
    rect->SetSizeDelta({40.0f, 40.0f});
    // A clear colour keeps the zone from covering the look of the button it lies on.
    zone->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    zone->AddComponent<engine::Button>();
    return zone;
}

std::unique_ptr<GameObject> MakeSmokeTrail() {
    auto trail = GameObject::CreateDetached("SmokeTrail");
    trail->AddComponent<engine::ParticleBurst>(Smoke(16, 1.6f, 0.12f));
    // A second burst of fewer, larger and longer-lived puffs. It sits on a child object, so it
    // moves and goes with the trail.
    GameObject* puff = GameObject::Create("Puff", trail->GetTransform());
    puff->AddComponent<engine::ParticleBurst>(Smoke(8, 1.9f, 0.22f));
    return trail;
}

std::unique_ptr<GameObject> MakePlaneSmoke() {
    auto smoke = GameObject::CreateDetached("PlaneSmoke");
    smoke->AddComponent<engine::ParticleBurst>(Smoke(10, 1.2f, 0.16f));
    return smoke;
}

// The one animation state of both floating labels, kept here so that they pop alike.
engine::AnimatorState Popped() { return engine::AnimatorState::Pop("Pop", 0.3f); }

// The text sits on the child "Amount", while the animator and AddMoneyText are on the root. The
// passenger label differs: its text is on the root itself.
std::unique_ptr<GameObject> MakeFareLabel() {
    auto label = GameObject::CreateDetached("FareLabel");
    auto* rect = label->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({320.0f, 60.0f});
    // Text sizes are in canvas units, which are world units in the airport's canvas.
    auto* text = SceneParts::Label("Amount", rect, {0.0f, 0.0f}, {320.0f, 60.0f}, 0.2f,
                                   engine::Color::FromBytes(255, 236, 64), engine::TextAlign::Center, {0.5f, 0.5f});
    text->SetBold(true);
    label->AddComponent<engine::Animator>()->AddState(Popped());
    label->AddComponent<AddMoneyText>();
    return label;
}

// Sized in the units of the bird layer times the scale a new bird is given (228).
std::unique_ptr<GameObject> MakeBird() {
    auto bird = GameObject::CreateDetached("Bird");
    auto* rect = bird->AddComponent<engine::RectTransform>();
    // At the scale of 228 this becomes about 102.6 x 85.5 units in the bird layer. Changing that
    // scale elsewhere means changing this size too.
    rect->SetSizeDelta({0.45f, 0.375f});
    auto* image = bird->AddComponent<engine::Image>();
    image->SetSprite(BirdArt::Bird());
    image->SetRaycastTarget(true);
    bird->AddComponent<Bird>();
    return bird;
}

std::unique_ptr<GameObject> MakePassengerLabel() {
    auto label = GameObject::CreateDetached("PassengerLabel");
    auto* rect = label->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({120.0f, 60.0f});
    rect->SetAnchoredPosition({0.0f, -70.0f});
    auto* text = label->AddComponent<engine::Text>("+1");
    // Far larger than the fare label's 0.2 because this label is not sized in world units.
    text->SetFontSize(44.0f);
    text->SetBold(true);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetColor(engine::Color::FromBytes(120, 255, 140));
    text->SetRaycastTarget(false);
    label->AddComponent<engine::Animator>()->AddState(Popped());
    label->AddComponent<AddMoneyText>();
    return label;
}

std::unique_ptr<GameObject> MakeStarBurst() {
    auto star = GameObject::CreateDetached("StarBurst");
    engine::ParticleBurst::Settings settings;
    settings.count = 8;
    settings.lifetime = 0.6f;
    settings.minSpeed = 0.3f;
    settings.maxSpeed = 0.8f;
    settings.size = 0.09f;
    settings.sprite = UiArt::StarParticle();
    // Asks the burst to remove its object when it ends, so whoever spawns a star does not have to
    // clean it up.
    settings.destroyWhenDone = true;
    star->AddComponent<engine::ParticleBurst>(std::move(settings));
    return star;
}

std::unique_ptr<GameObject> MakeBus() {
    auto bus = GameObject::CreateDetached("Bus");
    // Bus 0's look is only a starting point, as the top band gives each copy its own sprite. Order
    // 1 draws a bus over the road (-1) and behind the terminal (2).
    bus->AddComponent<engine::SpriteRenderer>(VehicleArt::Bus(0))->SetSortingOrder(1);
    return bus;
}

}  // namespace

std::string ScenePrefabs::PlanePath(int line) { return "Prefabs/Plane" + std::to_string(line); }

void ScenePrefabs::Register(int lineCount) {
    static int registeredPlanes = -1;
    if (registeredPlanes < 0) {
        engine::Resources::Register(ViewNames::BUTTON_ZONE, MakeButtonZone);
        engine::Resources::Register(ViewNames::SMOKE_TRAIL, MakeSmokeTrail);
        engine::Resources::Register(std::string(PASSENGER), MakePassenger);
        engine::Resources::Register(std::string(BUS), MakeBus);
        engine::Resources::Register(std::string(FARE_LABEL), MakeFareLabel);
        engine::Resources::Register(std::string(PASSENGER_LABEL), MakePassengerLabel);
        engine::Resources::Register(std::string(STAR_BURST), MakeStarBurst);
        engine::Resources::Register(std::string(PLANE_SMOKE), MakePlaneSmoke);
        engine::Resources::Register(std::string(BIRD), MakeBird);
        registeredPlanes = 0;
    }
    for (; registeredPlanes < lineCount; ++registeredPlanes) {
        // The factory needs its own copy of the number. The counter is static, so a lambda naming
        // it would read its value when the factory runs, not the line being registered.
        const int line = registeredPlanes;
        engine::Resources::Register(PlanePath(line), [line] { return MakePlane(line); });
    }
}

const engine::GameObject& ScenePrefabs::Load(std::string_view path) {
    const engine::GameObject* found = engine::Resources::Load(path);
    // A wrong path or a call before Register stops here with the path in the message, so callers
    // can use the reference without a null check.
    if (found == nullptr) {
        throw std::logic_error("the scene's template " + std::string(path) + " is not registered");
    }
    return *found;
}

}  // namespace game
