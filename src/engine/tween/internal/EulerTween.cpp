#include "engine/tween/internal/EulerTween.h"

#include <cmath>

namespace engine::tween::internal {

EulerTween::EulerTween(TweenManager* m, std::function<Quat()> g, std::function<void(Quat)> s, Vec3 end, float dur,
                       RotateMode mode)
    : TypedTween<Vec3>(m, false), getter(std::move(g)), setter(std::move(s)), endValue(end), rotateMode(mode)
{
    duration = dur;
}

bool EulerTween::Startup()
{
    if (!hasManualStart) startValue = getter().EulerAngles();
    if (isRelative && !isFrom) endValue = endValue + startValue;
    if (rotateMode == RotateMode::Fast && !isRelative) {
        // Fold the end into one turn and take the short way round on each axis.
        Vec3 ev = endValue;
        for (int i = 0; i < 3; ++i)
            if (ev[i] > 360) ev[i] = std::fmod(ev[i], 360.0f);
        Vec3 change = ev - startValue;
        for (int i = 0; i < 3; ++i) {
            float a = std::fabs(change[i]);
            if (a > 180) change[i] = change[i] > 0 ? -(360 - a) : 360 - a;
        }
        changeValue = change;
    } else if (rotateMode == RotateMode::FastBeyond360 || isRelative) {
        changeValue = endValue - startValue;
    } else {
        changeValue = endValue;  // the axis-add modes add the angles to the start rotation
    }
    startupDone = true;
    return true;
}

bool EulerTween::ApplyTween(float, int, int, bool useInversePosition, UpdateMode)
{
    float pos = useInversePosition ? duration - position : position;
    float e = EaseValue(pos, duration);
    Vec3 start = startValue;
    if (loopType == LoopType::Incremental && HasLoops())
        start = start + changeValue * static_cast<float>(isComplete ? completedLoops - 1 : completedLoops);
    switch (rotateMode) {
    case RotateMode::WorldAxisAdd: {
        Quat startRot = Quat::Euler(start);
        setter((Quat::Euler(changeValue * e) * startRot).Normalized());
        break;
    }
    case RotateMode::LocalAxisAdd: {
        Quat startRot = Quat::Euler(start);
        setter((startRot * Quat::Euler(changeValue * e)).Normalized());
        break;
    }
    default: setter(Quat::Euler(start + changeValue * e)); break;
    }
    return false;
}

void EulerTween::SetFrom(const Vec3& from, bool setImmediately, bool relative)
{
    Vec3 f = from;
    if (relative) {
        endValue = endValue + getter().EulerAngles();
        f = f + endValue;
    }
    startValue = f;
    hasManualStart = true;
    isFrom = true;
    if (setImmediately) setter(Quat::Euler(f));
}

void EulerTween::SetFromCurrent(bool relative)
{
    Vec3 givenEnd = endValue;
    endValue = getter().EulerAngles();
    startValue = relative ? endValue + givenEnd : givenEnd;
    hasManualStart = true;
    isFrom = true;
    setter(Quat::Euler(startValue));
}

}  // namespace engine::tween::internal
