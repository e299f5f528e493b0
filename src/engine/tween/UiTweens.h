// Tweens for user-interface objects, written against what a class offers rather than a class:
// anything with `Color color() const; void SetColor(Color)` can be faded and recoloured, anything
// with `float alpha() const; void SetAlpha(float)` (a group's opacity) faded, and so on. The target
// is the object; when it has a life token (a component) the tween dies with it.
#pragma once

#include <concepts>

#include "engine/core/Math.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

template <class T>
concept HasColor = requires(T& t, const T& c, Color v) {
    { c.color() } -> std::convertible_to<Color>;
    t.SetColor(v);
};
template <class T>
concept HasAlpha = requires(T& t, const T& c, float v) {
    { c.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(v);
};
template <class T>
concept HasFillAmount = requires(T& t, const T& c, float v) {
    { c.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(v);
};
template <class T>
concept HasAnchoredPosition = requires(T& t, const T& c, Vec2 v) {
    { c.anchoredPosition() } -> std::convertible_to<Vec2>;
    t.SetAnchoredPosition(v);
};
template <class T>
concept HasAnchorMin = requires(T& t, const T& c, Vec2 v) {
    { c.anchorMin() } -> std::convertible_to<Vec2>;
    t.SetAnchorMin(v);
};
template <class T>
concept HasAnchorMax = requires(T& t, const T& c, Vec2 v) {
    { c.anchorMax() } -> std::convertible_to<Vec2>;
    t.SetAnchorMax(v);
};
template <class T>
concept HasSizeDelta = requires(T& t, const T& c, Vec2 v) {
    { c.sizeDelta() } -> std::convertible_to<Vec2>;
    t.SetSizeDelta(v);
};

namespace internal {
template <class H, class T>
H TargetedUi(H h, T& target)
{
    h.SetTarget(&target);
    return h;
}
}  // namespace internal

template <HasColor T>
Tweener<Color> DOColor(T& target, Color endValue, float duration)
{
    return internal::TargetedUi(
        DOTween::To([&target]() -> Color { return target.color(); }, [&target](Color c) { target.SetColor(c); },
                    endValue, duration),
        target);
}

/// A coloured object fades its colour's alpha only.
template <HasColor T>
Tweener<Color> DOFade(T& target, float endAlpha, float duration)
{
    return internal::TargetedUi(DOTween::ToAlpha([&target]() -> Color { return target.color(); },
                                                 [&target](Color c) { target.SetColor(c); }, endAlpha, duration),
                                target);
}

/// A group fades its own opacity (a class with a colour fades the colour instead).
template <class T>
    requires(HasAlpha<T> && !HasColor<T>)
Tweener<float> DOFade(T& target, float endValue, float duration)
{
    return internal::TargetedUi(DOTween::To([&target]() -> float { return target.alpha(); },
                                            [&target](float a) { target.SetAlpha(a); }, endValue, duration),
                                target);
}

/// The fill stays within [0, 1], even under an overshooting ease.
template <HasFillAmount T>
Tweener<float> DOFillAmount(T& target, float endValue, float duration)
{
    return internal::TargetedUi(DOTween::To([&target]() -> float { return target.fillAmount(); },
                                            [&target](float f) { target.SetFillAmount(Clamp01(f)); },
                                            Clamp01(endValue), duration),
                                target);
}

template <HasAnchoredPosition T>
Tweener<Vec2> DOAnchorPos(T& target, Vec2 endValue, float duration)
{
    return internal::TargetedUi(DOTween::To([&target]() -> Vec2 { return target.anchoredPosition(); },
                                            [&target](Vec2 p) { target.SetAnchoredPosition(p); }, endValue, duration),
                                target);
}

template <HasAnchoredPosition T>
Tweener<Vec2> DOAnchorPosX(T& target, float endValue, float duration)
{
    auto t = DOAnchorPos(target, Vec2{endValue, 0}, duration);
    return SetAxisConstraint(t, AxisConstraint::X);
}

template <HasAnchoredPosition T>
Tweener<Vec2> DOAnchorPosY(T& target, float endValue, float duration)
{
    auto t = DOAnchorPos(target, Vec2{0, endValue}, duration);
    return SetAxisConstraint(t, AxisConstraint::Y);
}

template <HasAnchorMin T>
Tweener<Vec2> DOAnchorMin(T& target, Vec2 endValue, float duration)
{
    return internal::TargetedUi(DOTween::To([&target]() -> Vec2 { return target.anchorMin(); },
                                            [&target](Vec2 p) { target.SetAnchorMin(p); }, endValue, duration),
                                target);
}

template <HasAnchorMax T>
Tweener<Vec2> DOAnchorMax(T& target, Vec2 endValue, float duration)
{
    return internal::TargetedUi(DOTween::To([&target]() -> Vec2 { return target.anchorMax(); },
                                            [&target](Vec2 p) { target.SetAnchorMax(p); }, endValue, duration),
                                target);
}

template <HasSizeDelta T>
Tweener<Vec2> DOSizeDelta(T& target, Vec2 endValue, float duration)
{
    return internal::TargetedUi(DOTween::To([&target]() -> Vec2 { return target.sizeDelta(); },
                                            [&target](Vec2 s) { target.SetSizeDelta(s); }, endValue, duration),
                                target);
}

}  // namespace engine::tween
