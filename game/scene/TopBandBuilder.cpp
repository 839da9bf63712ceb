/*
 * Puts together the fixed scenery above the line list and the buses that drive through it.
 * Everything is a world sprite without a parent, and the sorting layers rather than the order of
 * creation decide what covers what. The parts that change later, such as the sky, stars, sun and
 * buses, are stored in the views; the rest is left in the scene. The bus template must be
 * registered before Build runs.
 */
#include "game/scene/TopBandBuilder.h"

#include "game/actors/Cloud.h"
#include "game/art/AirportArt.h"
#include "game/art/ArtColor.h"
#include "game/art/SkyArt.h"
#include "game/art/VehicleArt.h"
#include "game/controller/ControllerScene.h"
#include "game/controller/Controller.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"
#include "game/scene/ScenePrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"

#include <array>
#include <string>

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// Drawing layers of the top band, back to front.
enum Layer : int { SKY = -10, STARS = -9, SUN = -8, CLOUDS = -7, GROUND = -2, ROAD = -1, TERMINAL = 2 };

// All of them lie inside the playfield and well above the sky's lower edge at 1.45; the lowest is
// at y 3.0.
constexpr std::array<Vector2, 14> STAR_POSITIONS{{{-2.4f, 4.6f}, {-1.7f, 4.1f}, {-0.9f, 4.7f}, {-0.2f, 3.9f},
                                                  {0.6f, 4.5f}, {1.3f, 4.0f}, {2.1f, 4.65f}, {2.5f, 3.6f},
                                                  {-2.6f, 3.5f}, {-1.2f, 3.3f}, {0.2f, 3.1f}, {1.0f, 3.45f},
                                                  {1.8f, 3.0f}, {-0.5f, 4.35f}}};
// The last cloud starts at x -5, past the playfield's left edge at -2.8125, so it is out of view
// at first.
constexpr std::array<Vector3, 5> CLOUD_POSITIONS{
    {{-2.2f, 4.3f, 0.0f}, {-0.4f, 3.5f, 0.0f}, {1.4f, 4.6f, 0.0f}, {2.6f, 2.9f, 0.0f}, {-5.0f, 3.8f, 0.0f}}};

// Scale that stretches a sprite over a size in world units.
Vector2 Stretch(const engine::Sprite& sprite, Vector2 size) {
    // A sprite 2 units wide needs a scale of 4.5 to cover 9 units. The sprite's own width and
    // height must not be zero, since both are divisors.
    const Vector2 own = sprite.WorldSize();
    return {size.x / own.x, size.y / own.y};
}

void BuildSky(ControllerViews& views) {
    // The band is 5 - 1.45 = 3.55 high, which puts the sky's centre at y 3.225. Its width of 9
    // reaches past the 5.625 of the playfield on both sides.
    const float bandHeight = SceneLayout::TOP_Y - SceneLayout::SKY_FLOOR_Y;
    const engine::Sprite sky = SkyArt::Sky();
    views.sky = SceneParts::WorldSprite("Sky", nullptr, sky, {0.0f, SceneLayout::SKY_FLOOR_Y + bandHeight * 0.5f, 0.0f},
                                        Stretch(sky, {9.0f, bandHeight}), SKY);
    for (std::size_t i = 0; i < STAR_POSITIONS.size(); ++i) {
        const Vector2 at = STAR_POSITIONS[i];
        // Stars 0, 3, 6, 9 and 12 are the large ones, which breaks up the pattern without a second
        // table.
        const float size = i % 3 == 0 ? 1.3f : 0.8f;
        views.stars.push_back(
            SceneParts::WorldSprite("Star" + std::to_string(i), nullptr, SkyArt::Star(), {at.x, at.y, 0.0f}, {size, size}, STARS));
    }
    views.sun = SceneParts::WorldSprite("Sun", nullptr, SkyArt::Sun(), {2.1f, 2.0f, 0.0f}, {1.0f, 1.0f}, SUN)->GetTransform();
    for (std::size_t i = 0; i < CLOUD_POSITIONS.size(); ++i) {
        auto* cloud = SceneParts::WorldSprite("Cloud" + std::to_string(i), nullptr, SkyArt::Cloud(static_cast<int>(i)),
                                              CLOUD_POSITIONS[i], {1.0f, 1.0f}, CLOUDS);
        // Clouds are not stored in the views; the Cloud component is what each of them carries for
        // itself.
        cloud->GetGameObject()->AddComponent<Cloud>();
    }
}

void BuildGround() {
    const engine::Sprite solid = SceneParts::Solid();
    // The verge behind the road, the road itself and the pavement the figures walk along.
    auto* verge = SceneParts::WorldSprite("Verge", nullptr, solid, {0.0f, 2.09f, 0.0f}, Stretch(solid, {9.0f, 0.14f}), GROUND);
    verge->SetColor(ArtColor::Rgb(0x6DBE5A));
    const engine::Sprite road = AirportArt::Road();
    // Nine tiles laid edge to edge around x 0. Only their height is scaled, so the step of one
    // unscaled sprite width leaves no gaps. The name adds 4 to make the numbers run from Road0 to
    // Road8.
    for (int tile = -4; tile <= 4; ++tile) {
        SceneParts::WorldSprite("Road" + std::to_string(tile + 4), nullptr, road,
                                {static_cast<float>(tile) * road.WorldSize().x, SceneLayout::ROAD_Y, 0.0f},
                                {1.0f, 1.4f}, ROAD);
    }
    // Covers y 1.43 to 1.59 and so overlaps the sky's lower edge at 1.45, hiding the seam.
    auto* pavement = SceneParts::WorldSprite("Pavement", nullptr, solid, {0.0f, 1.51f, 0.0f}, Stretch(solid, {9.0f, 0.16f}), GROUND);
    pavement->SetColor(ArtColor::Rgb(0xC9C4BA));
    SceneParts::WorldSprite("Terminal", nullptr, AirportArt::Terminal(), SceneLayout::TERMINAL, {1.0f, 1.0f}, TERMINAL);
}

void BuildBuses(ControllerViews& views) {
    // Throws when the templates are not registered yet, so ScenePrefabs::Register comes first.
    const engine::GameObject& busTemplate = ScenePrefabs::Load(ScenePrefabs::BUS);
    for (int bus = 0; bus < Controller::BUS_TOTAL; ++bus) {
        engine::GameObject* made = engine::Object::Instantiate(busTemplate);
        made->SetName("Bus" + std::to_string(bus));
        made->GetComponent<engine::SpriteRenderer>()->SetSprite(VehicleArt::Bus(bus));
        // The buses start just beyond the right edge, so the first passengers arrive soon.
        made->GetTransform()->SetPosition({3.2f + 0.5f * static_cast<float>(bus), SceneLayout::BUS_Y, SceneLayout::BUS_Z});
        // The index ties each bus to its place and look: bus 0 waits at x 3.2, bus 1 at 3.7, and
        // so on. The views must have room for BUS_TOTAL buses.
        views.buses[bus] = made->GetTransform();
    }
    // An empty object that only marks a position.
    views.terminalSpawnPoint = engine::GameObject::Create("TerminalSpawn")->GetTransform();
    views.terminalSpawnPoint->SetPosition(SceneLayout::TERMINAL_SPAWN);
}

}  // namespace

void TopBandBuilder::Build(ControllerViews& views) {
    BuildSky(views);
    BuildGround();
    BuildBuses(views);
}

}  // namespace game
