// A burst of sparkles: particles are simulated on the frame loop (so headless runs and tests see
// them come and go) and drawn by the renderer when there is one.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderList.h"

namespace engine {

class ParticleBurst : public Cloneable<ParticleBurst> {
public:
    struct Particle {
        Vec3 position, velocity;
        Color color;
        float size = 0.2f, age = 0, life = 1;
    };

    // Settings.
    int count = 24;
    float speedMin = 3, speedMax = 7;
    float lifeMin = 0.35f, lifeMax = 0.7f;
    float sizeMin = 0.12f, sizeMax = 0.3f;
    float gravity = -6;
    std::vector<Color> palette{{1.0f, 0.82f, 0.25f}, {1.0f, 0.55f, 0.2f}, {1.0f, 0.95f, 0.6f}, {1.0f, 0.4f, 0.45f}};

    /// Emits `count` particles from the object's position.
    void Play();
    void Emit(int n);
    bool IsPlaying() const { return !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    void Update() override;

    /// Bursts that are active and enabled, in every scene (the renderer draws their particles).
    static const std::vector<ParticleBurst*>& Active() { return RenderList<ParticleBurst>::Members(); }
    void OnEnable() override { _list.Join(this); }
    void OnDisable() override { _list.Leave(); }

private:
    RenderList<ParticleBurst> _list;
    std::vector<Particle> _particles;
};

}  // namespace engine
