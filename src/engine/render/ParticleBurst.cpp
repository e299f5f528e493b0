#include "engine/render/ParticleBurst.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleBurst::Play() { Emit(count); }

void ParticleBurst::Emit(int n)
{
    Vec3 origin = transform().position();
    for (int i = 0; i < n; ++i) {
        // Mostly outward and up: a burst seen from above reads as a ring of sparks.
        float a = Random::Range(0.0f, 2 * PI);
        float up = Random::Range(0.3f, 1.0f);
        Vec3 dir = Vec3{std::cos(a), up, std::sin(a)}.Normalized();
        Particle p;
        p.position = origin;
        p.velocity = dir * Random::Range(speedMin, speedMax);
        p.color = palette.empty() ? Color::White() : palette[static_cast<size_t>(Random::Range(0, static_cast<int>(palette.size())))];
        p.size = Random::Range(sizeMin, sizeMax);
        p.life = Random::Range(lifeMin, lifeMax);
        _particles.push_back(p);
    }
}

void ParticleBurst::Update()
{
    float dt = Time::Current().deltaTime;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace engine
