// A rotation tween driven by Euler angles (degrees), as rotation tweens to an angle triple play.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::tween::internal {

class EulerTween final : public TypedTween<Vec3> {
public:
    EulerTween(TweenManager* m, std::function<Quat()> g, std::function<void(Quat)> s, Vec3 end, float dur,
               RotateMode mode);

    std::function<Quat()> getter;
    std::function<void(Quat)> setter;
    Vec3 startValue, endValue, changeValue;
    RotateMode rotateMode;
    bool hasManualStart = false;

    bool Startup() override;
    bool ApplyTween(float, int, int, bool useInversePosition, UpdateMode) override;
    void SetFrom(const Vec3& from, bool setImmediately, bool relative) override;
    void SetFromCurrent(bool relative) override;
};

}  // namespace engine::tween::internal
