// A punch: the value kicks out along a vector and swings back with decaying strength. Keyframes
// are offsets from the value at start; each segment eases out (quadratically) on its own.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::tween::internal {

class PunchTween final : public TweenCore {
public:
    PunchTween(TweenManager* m, std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 punch, float duration,
               int vibrato, float elasticity);

    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;
    std::vector<Vec3> offsets;     ///< keyframe i, relative to the start value
    std::vector<float> durations;  ///< segment i leads from keyframe i-1 (or the start) to keyframe i

    bool Startup() override;
    bool ApplyTween(float, int, int, bool useInversePosition, UpdateMode) override;

private:
    std::vector<Vec3> _from, _to;
};

}  // namespace engine::tween::internal
