#include "engine/tween/DOVirtual.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/DOTween.h"

namespace engine::tween {

Sequence DOVirtual::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale)
{
    if (!callback) Log::Warning("DOVirtual::DelayedCall without a callback");
    if (!(delay >= 0)) {
        Log::Warning(Log::Format("DOVirtual::DelayedCall: delay ", delay, " treated as 0"));
        delay = 0;
    }
    // The call hangs on the step callback, so that loops repeat it.
    return DOTween::Sequence()
        .AppendInterval(delay)
        .OnStepComplete(callback ? std::move(callback) : [] {})
        .SetUpdate(ignoreTimeScale);
}

namespace {
template <class T>
Tweener<T> Virtual(T from, T to, float duration, std::function<void(T)> onUpdate)
{
    auto value = std::make_shared<T>(from);
    return DOTween::To([value] { return *value; },
                       [value, cb = std::move(onUpdate)](T v) {
                           *value = v;
                           if (cb) cb(v);
                       },
                       to, duration);
}
}  // namespace

Tweener<float> DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate)
{
    return Virtual(from, to, duration, std::move(onVirtualUpdate));
}

Tweener<int> DOVirtual::Int(int from, int to, float duration, std::function<void(int)> onVirtualUpdate)
{
    return Virtual(from, to, duration, std::move(onVirtualUpdate));
}

Tweener<Vec3> DOVirtual::Vector3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onVirtualUpdate)
{
    return Virtual(from, to, duration, std::move(onVirtualUpdate));
}

Tweener<Color> DOVirtual::ColorValue(Color from, Color to, float duration, std::function<void(Color)> onVirtualUpdate)
{
    return Virtual(from, to, duration, std::move(onVirtualUpdate));
}

float DOVirtual::EasedValue(float from, float to, float lifetimePercentage, Ease ease)
{
    return from + (to - from) * EvaluateEase(ease, lifetimePercentage, 1);
}

}  // namespace engine::tween
