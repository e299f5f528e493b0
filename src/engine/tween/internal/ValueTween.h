// A tween of one value through a getter and a setter: float, int, Vec2, Vec3, Quat or Color.
#pragma once

#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::tween::internal {

inline Quat SlerpUnclamped(Quat a, Quat b, float t)
{
    float d = Quat::Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f)
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    float th = std::acos(std::min(d, 1.0f)), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

template <class T>
class ValueTween final : public TypedTween<T> {
public:
    ValueTween(TweenManager* m, std::function<T()> g, std::function<void(T)> s, T end, float dur)
        : TypedTween<T>(m, false), getter(std::move(g)), setter(std::move(s)), endValue(end)
    {
        this->duration = dur;
    }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{}, endValue{}, changeValue{};
    bool hasManualStart = false;
    unsigned axisMask = 0;   ///< Vec2/Vec3: AxisConstraint bits; 0 drives every axis
    bool alphaOnly = false;  ///< Color: only the alpha moves

    bool Startup() override
    {
        if (!hasManualStart) startValue = getter();
        if (this->isRelative && !this->isFrom) endValue = Add(startValue, endValue);
        changeValue = Sub(endValue, startValue);
        this->startupDone = true;
        return true;
    }

    bool ApplyTween(float, int, int, bool useInversePosition, UpdateMode) override
    {
        float pos = useInversePosition ? this->duration - this->position : this->position;
        float e = this->EaseValue(pos, this->duration);
        T start = startValue;
        if (this->loopType == LoopType::Incremental && this->HasLoops()) {
            int k = this->isComplete ? this->completedLoops - 1 : this->completedLoops;
            start = AddScaled(startValue, changeValue, static_cast<float>(k));
        }
        Write(Interpolate(start, e));
        return false;
    }

    void SetFrom(const T& from, bool setImmediately, bool relative) override
    {
        T f = from;
        if (relative) {
            endValue = Add(endValue, getter());
            f = Add(f, endValue);
        }
        startValue = f;
        hasManualStart = true;
        this->isFrom = true;
        if (setImmediately) Write(f);
    }

    void SetFromCurrent(bool relative) override
    {
        T givenEnd = endValue;
        endValue = getter();
        startValue = relative ? Add(endValue, givenEnd) : givenEnd;
        hasManualStart = true;
        this->isFrom = true;
        Write(startValue);
    }

private:
    T Interpolate(const T& start, float e) const
    {
        if constexpr (std::is_same_v<T, Quat>) {
            return SlerpUnclamped(start, endValue, e);
        } else if constexpr (std::is_same_v<T, int>) {
            // Rounded half to even, as the reference library's integer tweens do.
            return static_cast<int>(std::nearbyint(static_cast<double>(start) + static_cast<double>(changeValue) * e));
        } else {
            return start + changeValue * e;
        }
    }

    void Write(const T& v)
    {
        if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
            if (axisMask != 0) {
                T cur = getter();
                if (axisMask & static_cast<unsigned>(AxisConstraint::X)) cur.x = v.x;
                if (axisMask & static_cast<unsigned>(AxisConstraint::Y)) cur.y = v.y;
                if constexpr (std::is_same_v<T, Vec3>)
                    if (axisMask & static_cast<unsigned>(AxisConstraint::Z)) cur.z = v.z;
                setter(cur);
                return;
            }
        } else if constexpr (std::is_same_v<T, Color>) {
            if (alphaOnly) {
                Color cur = getter();
                cur.a = v.a;
                setter(cur);
                return;
            }
        }
        setter(v);
    }

    static T Add(const T& a, const T& b)
    {
        if constexpr (std::is_same_v<T, Quat>) return (a * b).Normalized();
        else return a + b;
    }
    static T Sub(const T& a, const T& b)
    {
        if constexpr (std::is_same_v<T, Quat>) return (b.Inverse() * a).Normalized();
        else return a - b;
    }
    static T AddScaled(const T& a, const T& change, float k)
    {
        if constexpr (std::is_same_v<T, Quat>) {
            (void)change;
            (void)k;
            return a;  // incremental rotations go through the Euler tweens
        } else if constexpr (std::is_same_v<T, int>) {
            return a + static_cast<int>(std::lround(static_cast<float>(change) * k));
        } else {
            return a + change * k;
        }
    }
};

}  // namespace engine::tween::internal
