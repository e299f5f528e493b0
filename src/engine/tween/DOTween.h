// Creating tweens of any value through a getter and a setter, sequences, and global control.
//
//   float volume = 1;
//   DOTween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f);
//
// New tweens join TweenManager::Current(). Their start value is read at their first update (after
// the delay), and that update already advances them by its frame time.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

class DOTween {
public:
    /// A tween of the getter's value type (float, int, Vec2, Vec3, Quat or Color) to endValue.
    /// Quaternions slerp; ints round to the nearest value.
    template <class G, class S, class E>
    static auto To(G getter, S setter, E endValue, float duration)
    {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                          std::is_same_v<T, Vec3> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>,
                      "DOTween::To tweens float, int, Vec2, Vec3, Quat or Color values");
        return ToValue(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)),
                       static_cast<T>(endValue), duration);
    }
    /// Only the alpha of a colour moves; the other channels keep their current values.
    static Tweener<Color> ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                                  float duration);
    /// One axis of a vector moves; the others keep their current values.
    static Tweener<Vec3> ToAxis(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float endValue,
                                float duration, AxisConstraint axis = AxisConstraint::X);
    /// A rotation by Euler angles (degrees) written as a quaternion.
    static Tweener<Vec3> ToEuler(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEuler,
                                 float duration, RotateMode mode = RotateMode::Fast);
    /// Kicks the value out along `direction` and swings it back: about vibrato·duration swings, each
    /// backswing scaled by elasticity (0..1). Returns an inactive handle for a duration ≤ 0.
    static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 direction,
                       float duration, int vibrato = 10, float elasticity = 1);
    /// Moves along waypoints at constant speed, from the current value. Inactive handle when empty.
    static Tween Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> waypoints,
                      float duration, PathType type = PathType::Linear, int resolution = 10);
    /// An empty sequence, eased linearly unless told otherwise.
    static tween::Sequence Sequence();

    // Global control; see TweenManager.
    static int Kill(const TweenId& targetOrId, bool complete = false) { return M().Kill(targetOrId, complete); }
    static int KillAll(bool complete = false) { return M().KillAll(complete); }
    static int Pause(const TweenId& targetOrId) { return M().Pause(targetOrId); }
    static int PauseAll() { return M().PauseAll(); }
    static int Play(const TweenId& targetOrId) { return M().Play(targetOrId); }
    static int PlayAll() { return M().PlayAll(); }
    static int Complete(const TweenId& targetOrId, bool withCallbacks = false)
    {
        return M().Complete(targetOrId, withCallbacks);
    }
    static int CompleteAll(bool withCallbacks = false) { return M().CompleteAll(withCallbacks); }
    static int Restart(const TweenId& targetOrId, bool includeDelay = true)
    {
        return M().Restart(targetOrId, includeDelay);
    }
    static bool IsTweening(const TweenId& targetOrId, bool alsoCheckIfIsPlaying = false)
    {
        return M().IsTweening(targetOrId, alsoCheckIfIsPlaying);
    }
    static int TotalPlayingTweens() { return M().TotalPlayingTweens(); }
    static int TotalActiveTweens() { return M().TotalActiveTweens(); }

private:
    static TweenManager& M() { return TweenManager::Current(); }
    static Tweener<float> ToValue(std::function<float()> g, std::function<void(float)> s, float end, float d);
    static Tweener<int> ToValue(std::function<int()> g, std::function<void(int)> s, int end, float d);
    static Tweener<Vec2> ToValue(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d);
    static Tweener<Vec3> ToValue(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d);
    static Tweener<Quat> ToValue(std::function<Quat()> g, std::function<void(Quat)> s, Quat end, float d);
    static Tweener<Color> ToValue(std::function<Color()> g, std::function<void(Color)> s, Color end, float d);
};

/// Per-axis control of vector tweens (DOMoveX and friends use it).
Tweener<Vec3>& SetAxisConstraint(Tweener<Vec3>& t, AxisConstraint axis);
Tweener<Vec2>& SetAxisConstraint(Tweener<Vec2>& t, AxisConstraint axis);

// Control by target, for any object tweens were given as target.
template <class T>
int DOKill(T& target, bool complete = false) { return DOTween::Kill(TweenId(&target), complete); }
template <class T>
int DOComplete(T& target, bool withCallbacks = false) { return DOTween::Complete(TweenId(&target), withCallbacks); }
template <class T>
int DOPause(T& target) { return DOTween::Pause(TweenId(&target)); }
template <class T>
int DOPlay(T& target) { return DOTween::Play(TweenId(&target)); }
template <class T>
int DORestart(T& target, bool includeDelay = true) { return DOTween::Restart(TweenId(&target), includeDelay); }

}  // namespace engine::tween
