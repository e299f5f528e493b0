#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine::tween {

float EvaluateEase(Ease ease, float time, float duration, float s)
{
    if (duration <= 0) return 1;
    const float x = time / duration;
    constexpr float HALF_PI = PI * 0.5f;
    switch (ease) {
    case Ease::Linear: return x;
    case Ease::InSine: return 1 - std::cos(x * HALF_PI);
    case Ease::OutSine: return std::sin(x * HALF_PI);
    case Ease::InOutSine: return -0.5f * (std::cos(PI * x) - 1);
    case Ease::InQuad: return x * x;
    case Ease::OutQuad: return -x * (x - 2);
    case Ease::InOutQuad: {
        float h = x * 2;
        if (h < 1) return 0.5f * h * h;
        h -= 1;
        return -0.5f * (h * (h - 2) - 1);
    }
    case Ease::InCubic: return x * x * x;
    case Ease::OutCubic: {
        float u = x - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        float h = x * 2;
        if (h < 1) return 0.5f * h * h * h;
        h -= 2;
        return 0.5f * (h * h * h + 2);
    }
    // The square roots see a negative argument only past the end of the tween, which never plays.
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.0f, 1 - x * x));
    case Ease::OutCirc: {
        float u = x - 1;
        return std::sqrt(std::max(0.0f, 1 - u * u));
    }
    case Ease::InOutCirc: {
        float h = x * 2;
        if (h < 1) return -0.5f * (std::sqrt(std::max(0.0f, 1 - h * h)) - 1);
        h -= 2;
        return 0.5f * (std::sqrt(std::max(0.0f, 1 - h * h)) + 1);
    }
    case Ease::InBack: return x * x * ((s + 1) * x - s);
    case Ease::OutBack: {
        float u = x - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        float k = s * 1.525f;
        float h = x * 2;
        if (h < 1) return 0.5f * (h * h * ((k + 1) * h - k));
        h -= 2;
        return 0.5f * (h * h * ((k + 1) * h + k) + 2);
    }
    }
    return x;
}

const char* EaseName(Ease ease)
{
    switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    }
    return "?";
}

}  // namespace engine::tween
