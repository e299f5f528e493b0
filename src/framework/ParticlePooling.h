// Particle bursts reused once their last particle has died.
#pragma once

#include "engine/render/ParticleBurst.h"
#include "framework/PollingPool.h"

namespace AFramework {

class ParticlePooling : public PollingPool<engine::ParticleBurst> {
public:
    using PollingPool::PollingPool;
    engine::ParticleBurst* Spawn() { return Get(); }
    bool IsActive(engine::ParticleBurst* component) override
    {
        if (engine::Log::IsEnabled())  // spares the formatting in the shipped game, where it is off
            engine::Log::Debug(engine::Log::Format("ParticlePooling - IsActive: ", component->particleCount()));
        return component->particleCount() > 0;
    }
};

}  // namespace AFramework
