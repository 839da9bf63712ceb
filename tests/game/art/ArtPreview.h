#pragma once

#include "game/art/AirportArt.h"
#include "game/art/PeopleArt.h"
#include "game/art/SkyArt.h"
#include "game/art/VehicleArt.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace arttest {

// Small scenes built the way the game combines its sprites, so the contact sheet shows how the
// pictures read together: the street under a day or night sky, and a line view with planes.
class ArtPreview {
public:
    // Texels of the art to frame pixels.
    static constexpr float kScale = 0.8f;

    // Draws the sprite with its pivot at the point, tinted.
    static void Place(engine::Renderer& renderer, const engine::Sprite& sprite, engine::Vector2 at,
                      engine::Color tint = engine::Color::White(), float scale = kScale) {
        const float width = sprite.source.width * scale;
        const float height = sprite.source.height * scale;
        engine::TextureDrawOptions options;
        options.tint = tint;
        renderer.DrawSprite(sprite,
                            engine::Rect{at.x - sprite.pivot.x * width,
                                         at.y - sprite.pivot.y * height, width, height},
                            options);
    }

    // The top band at a phase of the day: sky tinted (r, g, g), the sun, fading stars, clouds,
    // the terminal on the left and a loaded bus at its stop on the road.
    static void Street(engine::Renderer& renderer, const engine::Rect& area, float time) {
        using namespace game;
        const float day = std::sin(time);
        const float r = std::clamp(day * 0.6666667f, 0.2f, 1.0f);
        const float g = std::clamp(day * 0.88235295f, 0.2f, 1.0f);
        engine::TextureDrawOptions sky;
        sky.tint = engine::Color{r, g, g, 1.0f};
        renderer.DrawSprite(SkyArt::Sky(), area, sky);

        const float starAlpha = std::clamp(1.0f - day * 0.88235295f, 0.0f, 1.0f);
        for (int star = 0; star < 9; ++star) {
            const engine::Vector2 at{area.x + 30.0f + static_cast<float>((star * 131) % 480),
                                     area.y + 20.0f + static_cast<float>((star * 47) % 120)};
            Place(renderer, SkyArt::Star(), at, engine::Color{1, 1, 1, starAlpha});
        }
        const float unit = 200.0f * kScale;
        Place(renderer, SkyArt::Sun(),
              {area.x + area.width * 0.5f + std::cos(time) * 1.2f * unit,
               area.y + 200.0f - day * 0.9f * unit});
        Place(renderer, SkyArt::Cloud(0), {area.x + 120, area.y + 60});
        Place(renderer, SkyArt::Cloud(2), {area.x + 420, area.y + 100});

        const float ground = area.y + area.height;
        renderer.FillRect(engine::Rect{area.x, ground - 90, area.width, 90},
                          engine::Color::FromBytes(124, 179, 66));
        Place(renderer, AirportArt::Road(), {area.x + 100, ground - 40});
        Place(renderer, AirportArt::Road(), {area.x + 300, ground - 40});
        Place(renderer, AirportArt::Road(), {area.x + 500, ground - 40});
        Place(renderer, AirportArt::Terminal(), {area.x + 130, ground - 62});
        Place(renderer, AirportArt::Tree(), {area.x + 270, ground - 64});
        LoadedBus(renderer, VehicleArt::Bus(1), {area.x + 400, ground - 70});
        for (int walker = 0; walker < 3; ++walker) {
            Place(renderer, walker == 1 ? PeopleArt::Vip() : PeopleArt::Passenger(walker + 2),
                  {area.x + 250.0f + 18.0f * static_cast<float>(walker), ground - 14});
        }
    }

    // A runway row: planes landing, waiting at the gate and taking off, each with its black 20%
    // shadow set off below, a smoke trail behind the one leaving, and a queue at the gate.
    static void LineView(engine::Renderer& renderer, const engine::Rect& area) {
        using namespace game;
        renderer.DrawSprite(AirportArt::Grass(), area);
        const float mid = area.y + area.height * 0.5f;
        for (float x = area.x + 205; x < area.x + area.width; x += 512 * kScale) {
            Place(renderer, AirportArt::Runway(), {x, mid - 30});
        }
        Place(renderer, AirportArt::Platform(), {area.x + 330, mid + 60});
        Place(renderer, AirportArt::QueueArea(), {area.x + 90, mid + 60});
        Place(renderer, AirportArt::Conveyor(), {area.x + 520, mid + 60});
        Place(renderer, AirportArt::Hallway(), {area.x + 200, mid + 60});
        Place(renderer, AirportArt::Tree(), {area.x + 680, mid + 95});
        for (int place = 0; place < 5; ++place) {
            Place(renderer, place == 2 ? PeopleArt::Vip() : PeopleArt::Passenger(place),
                  {area.x + 140.0f - 16.0f * static_cast<float>(place), mid + 78});
        }
        for (int puff = 0; puff < 4; ++puff) {
            const float fade = 0.8f - 0.2f * static_cast<float>(puff);
            Place(renderer, VehicleArt::SmokePuff(),
                  {area.x + 770.0f - 22.0f * static_cast<float>(puff), mid - 30},
                  engine::Color{1, 1, 1, fade}, kScale * (1.0f + 0.25f * static_cast<float>(puff)));
        }
        PlaneWithShadow(renderer, VehicleArt::Plane(0), {area.x + 330, mid - 30}, 0.55f);
        PlaneWithShadow(renderer, VehicleArt::Plane(5), {area.x + 860, mid - 30}, 0.75f);
        PlaneWithShadow(renderer, VehicleArt::Plane(6), {area.x + 1000, mid - 30}, 0.6f);
    }

private:
    static void PlaneWithShadow(engine::Renderer& renderer, const engine::Sprite& plane,
                                engine::Vector2 at, float scale) {
        Place(renderer, plane, at + engine::Vector2{0, 0.2f * 200.0f * scale * 0.5f},
              engine::Color{0, 0, 0, 0.2f}, scale);
        Place(renderer, plane, at, engine::Color::White(), scale);
    }

    // Figure j of n sits at the bus's x - 0.5 w + w / n * j over a bus width w of 0.7 units,
    // feet at the bus's centre, drawn behind it.
    static void LoadedBus(engine::Renderer& renderer, const engine::Sprite& bus,
                          engine::Vector2 at) {
        const float busWidth = 0.7f * bus.pixelsPerUnit * kScale;
        constexpr int kSeats = 5;
        for (int seat = 1; seat <= kSeats; ++seat) {
            const engine::Sprite figure =
                seat == 3 ? game::PeopleArt::Vip() : game::PeopleArt::Passenger(seat);
            Place(renderer, figure,
                  {at.x - 0.5f * busWidth + busWidth / kSeats * static_cast<float>(seat), at.y});
        }
        Place(renderer, bus, at);
    }
};

}  // namespace arttest
