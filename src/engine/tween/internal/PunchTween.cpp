#include "engine/tween/internal/PunchTween.h"

#include <algorithm>

namespace engine::tween::internal {

PunchTween::PunchTween(TweenManager* m, std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 punch, float dur,
                       int vibrato, float elasticity)
    : TweenCore(m, false), getter(std::move(g)), setter(std::move(s))
{
    duration = dur;
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    float strength = punch.Length();
    int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * dur));
    float decay = strength / static_cast<float>(n);
    // Segment i lasts in proportion to i + 1, scaled so that the segments fill the duration.
    durations.resize(static_cast<size_t>(n));
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        durations[static_cast<size_t>(i)] = dur * static_cast<float>(i + 1) / static_cast<float>(n);
        sum += durations[static_cast<size_t>(i)];
    }
    for (auto& d : durations) d *= dur / sum;
    offsets.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec3& o = offsets[static_cast<size_t>(i)];
        if (i == n - 1) o = Vec3{};
        else if (i == 0) o = punch;
        else if (i % 2 != 0) o = -Vec3::ClampMagnitude(punch, strength * elasticity);
        else o = Vec3::ClampMagnitude(punch, strength);
        if (i < n - 1) strength -= decay;
    }
}

bool PunchTween::Startup()
{
    Vec3 base = getter();
    size_t n = offsets.size();
    _from.resize(n);
    _to.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _to[i] = offsets[i] + base;
        _from[i] = i == 0 ? base : _to[i - 1];
    }
    // Punch segments always ease out, whatever ease the tween was given.
    ease = Ease::OutQuad;
    customEase = nullptr;
    isRelative = false;
    startupDone = true;
    return true;
}

bool PunchTween::ApplyTween(float, int, int, bool useInversePosition, UpdateMode)
{
    float elapsed = useInversePosition ? duration - position : position;
    size_t n = durations.size(), index = n - 1;
    float segStart = 0;
    for (size_t i = 0; i < n; ++i) {
        if (elapsed <= segStart + durations[i] || i == n - 1) {
            index = i;
            break;
        }
        segStart += durations[i];
    }
    float segElapsed = std::min(std::max(0.0f, elapsed - segStart), durations[index]);
    float e = EaseValue(segElapsed, durations[index]);
    setter(_from[index] + (_to[index] - _from[index]) * e);
    return false;
}

}  // namespace engine::tween::internal
