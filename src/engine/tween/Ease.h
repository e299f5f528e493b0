// Easing functions: how a tween's elapsed fraction maps to the fraction of its change.
#pragma once

#include <functional>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
};

/// A hand-drawn curve standing in for an animation curve: elapsed fraction in [0, 1] → value.
using EaseFunction = std::function<float(float)>;

/// The overshoot Back easings use unless told otherwise.
constexpr float DEFAULT_OVERSHOOT = 1.70158f;

/// The eased fraction after `time` of `duration` seconds. Not clamped: Back overshoots. A duration
/// of zero or less gives 1, so a zero-length tween lands on its end value.
float EvaluateEase(Ease ease, float time, float duration, float overshoot = DEFAULT_OVERSHOOT);

/// Readable name of an ease ("OutQuad"), for logs and test messages.
const char* EaseName(Ease ease);

}  // namespace engine::tween
