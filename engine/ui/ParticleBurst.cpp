/*
 * Simulates and draws bursts of particles. Burst adds them to one list, Update ages, moves and
 * removes them, and Draw paints whatever is left. Each particle keeps its own position, copied
 * from the object at the start, so moving the object does not drag along particles already in
 * flight.
 */
#include "engine/ui/ParticleBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleBurst::Burst() {
    const Vector3 origin = GetTransform()->Position();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < _settings.count; ++i) {
        // With direction 90 and spread 60, random values from 0 to 1 give angles from 60 to 120
        // degrees.
        const float angle = (_settings.direction + (unit(_random) - 0.5f) * _settings.spread) * Mathf::Deg2Rad;
        const float speed = Mathf::LerpUnclamped(_settings.minSpeed, _settings.maxSpeed, unit(_random));
        _particles.push_back(Particle{origin, Vector3{std::cos(angle) * speed, std::sin(angle) * speed, 0.0f}, 0.0f});
    }
    _burst = true;
}

void ParticleBurst::OnEnable() {
    if (_settings.playOnEnable) {
        Burst();
    }
}

void ParticleBurst::Update() {
    const float dt = Time::DeltaTime();
    for (Particle& particle : _particles) {
        particle.age += dt;
        // Velocity changes before the position, so each step already moves with this frame's
        // gravity.
        particle.velocity.y -= _settings.gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(_particles, [this](const Particle& p) { return p.age >= _settings.lifetime; });
    // _burst keeps an object that has not burst yet from being destroyed for having no particles.
    if (_burst && _particles.empty() && _settings.destroyWhenDone) {
        Object::Destroy(GetGameObject());
    }
}

void ParticleBurst::Draw(Renderer& renderer, const DrawContext& context) {
    const float size = _settings.size * context.mapping.pixelsPerUnit;
    for (const Particle& particle : _particles) {
        // At age 0.5 of a lifetime of 2 this is 0.75; the lifetime check avoids dividing by zero.
        const float life = _settings.fade && _settings.lifetime > 0.0f ? 1.0f - particle.age / _settings.lifetime : 1.0f;
        const Color color = _settings.color.WithAlpha(_settings.color.a * life * context.alpha);
        const Vector2 centre = context.mapping.ToScreen(particle.position);
        if (_settings.sprite) {
            TextureDrawOptions options;
            options.tint = color;
            renderer.DrawSprite(*_settings.sprite, Rect{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}, options);
        } else {
            renderer.FillCircle(centre, size * 0.5f, color);
        }
    }
}

}  // namespace engine
