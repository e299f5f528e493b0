#include "engine/tween/DOTween.h"

#include "engine/core/Log.h"
#include "engine/tween/internal/EulerTween.h"
#include "engine/tween/internal/PathTween.h"
#include "engine/tween/internal/PunchTween.h"
#include "engine/tween/internal/SequenceCore.h"
#include "engine/tween/internal/ValueTween.h"

namespace engine::tween {

namespace {

float CheckedDuration(float d, const char* what)
{
    if (d >= 0) return d;
    Log::Warning(Log::Format(what, ": duration ", d, " is not valid; the tween ends at once"));
    return 0;
}

template <class Core>
std::shared_ptr<Core> Register(std::shared_ptr<Core> c)
{
    c->manager->Add(c);
    return c;
}

template <class T>
Tweener<T> MakeValue(std::function<T()> g, std::function<void(T)> s, T end, float d)
{
    if (!g || !s) {
        Log::Warning("DOTween::To needs both a getter and a setter; no tween made");
        return {};
    }
    auto c = std::make_shared<internal::ValueTween<T>>(&TweenManager::Current(), std::move(g), std::move(s), end,
                                                       CheckedDuration(d, "DOTween::To"));
    return Tweener<T>(Register(std::move(c)));
}

template <class T>
internal::ValueTween<T>* ValueCore(TweenHandle& h)
{
    auto c = h.core();
    if (!c || !c->active) return nullptr;
    return dynamic_cast<internal::ValueTween<T>*>(c.get());  // owned by the manager, outlives this call
}

}  // namespace

Tweener<float> DOTween::ToValue(std::function<float()> g, std::function<void(float)> s, float end, float d)
{
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tweener<int> DOTween::ToValue(std::function<int()> g, std::function<void(int)> s, int end, float d)
{
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tweener<Vec2> DOTween::ToValue(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d)
{
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tweener<Vec3> DOTween::ToValue(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d)
{
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tweener<Quat> DOTween::ToValue(std::function<Quat()> g, std::function<void(Quat)> s, Quat end, float d)
{
    return MakeValue(std::move(g), std::move(s), end.Normalized(), d);
}
Tweener<Color> DOTween::ToValue(std::function<Color()> g, std::function<void(Color)> s, Color end, float d)
{
    return MakeValue(std::move(g), std::move(s), end, d);
}

Tweener<Color> DOTween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                                float duration)
{
    Tweener<Color> t = MakeValue(std::move(getter), std::move(setter), Color{0, 0, 0, endAlpha}, duration);
    if (auto* c = ValueCore<Color>(t)) c->alphaOnly = true;
    return t;
}

Tweener<Vec3> DOTween::ToAxis(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float endValue,
                              float duration, AxisConstraint axis)
{
    Vec3 end{};
    if (axis == AxisConstraint::Y) end.y = endValue;
    else if (axis == AxisConstraint::Z) end.z = endValue;
    else end.x = endValue;
    Tweener<Vec3> t = MakeValue(std::move(getter), std::move(setter), end, duration);
    SetAxisConstraint(t, axis == AxisConstraint::None ? AxisConstraint::X : axis);
    return t;
}

Tweener<Vec3> DOTween::ToEuler(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEuler,
                               float duration, RotateMode mode)
{
    if (!getter || !setter) {
        Log::Warning("DOTween::ToEuler needs both a getter and a setter; no tween made");
        return {};
    }
    auto c = std::make_shared<internal::EulerTween>(&TweenManager::Current(), std::move(getter), std::move(setter),
                                                    endEuler, CheckedDuration(duration, "DORotate"), mode);
    return Tweener<Vec3>(Register(std::move(c)));
}

Tween DOTween::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 direction, float duration,
                     int vibrato, float elasticity)
{
    if (!(duration > 0)) {
        Log::Warning(Log::Format("Punch: duration ", duration, " must be above 0; no tween made"));
        return {};
    }
    if (!getter || !setter) {
        Log::Warning("Punch needs both a getter and a setter; no tween made");
        return {};
    }
    auto c = std::make_shared<internal::PunchTween>(&TweenManager::Current(), std::move(getter), std::move(setter),
                                                    direction, duration, vibrato, elasticity);
    return Tween(Register(std::move(c)));
}

Tween DOTween::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> waypoints,
                    float duration, PathType type, int resolution)
{
    if (waypoints.empty()) {
        Log::Warning("DOPath: no waypoints; no tween made");
        return {};
    }
    if (!getter || !setter) {
        Log::Warning("DOPath needs both a getter and a setter; no tween made");
        return {};
    }
    if (resolution < 1) {
        Log::Warning(Log::Format("DOPath: resolution ", resolution, " raised to 1"));
        resolution = 1;
    }
    auto c = std::make_shared<internal::PathTween>(&TweenManager::Current(), std::move(getter), std::move(setter),
                                                   std::move(waypoints), CheckedDuration(duration, "DOPath"), type,
                                                   resolution);
    return Tween(Register(std::move(c)));
}

tween::Sequence DOTween::Sequence()
{
    auto c = std::make_shared<internal::SequenceCore>(&TweenManager::Current());
    return tween::Sequence(Register(std::move(c)));
}

namespace internal {
void SetFromAlpha(TypedTween<Color>& t, float alpha, bool setImmediately, bool relative)
{
    if (relative) Log::Warning("Tween: a relative From(alpha) is not supported; the alpha is used as given");
    auto& v = static_cast<ValueTween<Color>&>(t);  // every Color tweener is a value tween
    Color from = v.getter();
    from.a = alpha;
    v.SetFrom(from, setImmediately, false);
}
}  // namespace internal

Tweener<Vec3>& SetAxisConstraint(Tweener<Vec3>& t, AxisConstraint axis)
{
    if (auto* c = ValueCore<Vec3>(t)) c->axisMask = static_cast<unsigned>(axis);
    return t;
}

Tweener<Vec2>& SetAxisConstraint(Tweener<Vec2>& t, AxisConstraint axis)
{
    if (auto* c = ValueCore<Vec2>(t)) c->axisMask = static_cast<unsigned>(axis);
    return t;
}

}  // namespace engine::tween
