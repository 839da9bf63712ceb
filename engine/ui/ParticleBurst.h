#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/IDrawable.h"

#include <optional>
#include <random>
#include <vector>

namespace engine {

// A burst of short-lived sprites (or dots without a sprite) thrown out from the object's
// position: each flies at a random speed in a random direction within the spread around the
// direction, falls with the gravity and fades out over its lifetime. Units are world units in
// the world and canvas units under a canvas; time is game time.
class ParticleBurst : public ComponentOf<ParticleBurst>, public IDrawable {
public:
    struct Settings {
        int count = 16;
        float lifetime = 1.0f;
        float minSpeed = 1.0f;
        float maxSpeed = 2.0f;
        // Degrees counter-clockwise from the x axis; 90 is up.
        float direction = 90.0f;
        // The whole angle of the cone the particles fly in; 360 throws them all round.
        float spread = 360.0f;
        // Downward acceleration in units per second squared.
        float gravity = 0.0f;
        float size = 0.1f;
        Color color = Color::White();
        bool fade = true;
        std::optional<Sprite> sprite;
        // Bursts each time the component is enabled (also when it is created).
        bool playOnEnable = true;
        // Destroys the object once a burst has died out.
        bool destroyWhenDone = false;
        int sortingOrder = 0;
    };

    ParticleBurst() = default;
    explicit ParticleBurst(Settings settings) : _settings(std::move(settings)) {}

    const Settings& GetSettings() const { return _settings; }
    void SetSettings(Settings settings) { _settings = std::move(settings); }

    // Adds a burst of settings.count particles at the object's position.
    void Burst();
    int AliveCount() const { return static_cast<int>(_particles.size()); }

    int SortingOrder() const override { return _settings.sortingOrder; }
    void Draw(Renderer& renderer, const DrawContext& context) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
    };

    Settings _settings;
    std::vector<Particle> _particles;
    std::minstd_rand _random{std::random_device{}()};
    bool _burst = false;
};

}  // namespace engine
