// The game's pools of copies per object template (the body: PoolManagerBody). Made when missing
// (a SingletonMono); problems are reported as errors.
#pragma once

#include "engine/core/Log.h"
#include "framework/PoolManagerBody.h"
#include "framework/SingletonMono.h"

namespace AFramework {

class GPoolManager : public PoolManagerBody<GPoolManager, SingletonMono<GPoolManager>> {
public:
    static constexpr engine::LogLevel PROBLEM_LEVEL = engine::LogLevel::Error;
    static constexpr bool LOG_EACH_DESPAWN = false;
};

}  // namespace AFramework
