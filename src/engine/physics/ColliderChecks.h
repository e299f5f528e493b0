// Checks shared by the primitive colliders' setters.
#pragma once

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine::physics::detail {

inline bool PositiveFinite(float v) { return std::isfinite(v) && v > 0; }
inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline void WarnBad(const Component& c, const char* what, float value)
{
    Log::Warning(Log::Format("Collider on '", c.name(), "': ", what, " ", value, " is not valid; keeping the previous value"));
}

}  // namespace engine::physics::detail
