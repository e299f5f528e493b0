// The sound players of the studio's sound manager, reused once their sound has stopped.
#pragma once

#include "framework/PollingPool.h"
#include "framework/SoundSource.h"

namespace AFramework {

class SoundPool : public PollingPool<SoundSource> {
public:
    using PollingPool::PollingPool;
    SoundSource* Spawn() { return Get(); }
    bool IsActive(SoundSource* component) override { return component->IsPlaying(); }
};

}  // namespace AFramework
