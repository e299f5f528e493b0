// Tweens with no target: timed calls and values handed to a callback.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

class DOVirtual {
public:
    /// Calls `callback` after `delay` seconds of real time, unless ignoreTimeScale is false. With
    /// SetLoops the call repeats at each loop.
    static Sequence DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    /// Hands the tweened value to onVirtualUpdate at each update.
    static Tweener<float> Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
    static Tweener<int> Int(int from, int to, float duration, std::function<void(int)> onVirtualUpdate);
    static Tweener<Vec3> Vector3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onVirtualUpdate);
    static Tweener<Color> ColorValue(Color from, Color to, float duration, std::function<void(Color)> onVirtualUpdate);
    /// The value a fraction of the way from `from` to `to` under an ease.
    static float EasedValue(float from, float to, float lifetimePercentage, Ease ease);
};

}  // namespace engine::tween
