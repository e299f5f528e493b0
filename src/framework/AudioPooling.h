// Sound players reused once their sound has stopped.
#pragma once

#include "framework/PollingPool.h"
#include "framework/SoundSource.h"

namespace AFramework {

class AudioPooling : public PollingPool<SoundSource> {
public:
    using PollingPool::PollingPool;
    SoundSource* Spawn() { return Get(); }
    bool IsActive(SoundSource* component) override { return component->IsPlaying(); }
};

}  // namespace AFramework
