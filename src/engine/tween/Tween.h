// Handles to tweens. A handle is small and copyable and names its tween weakly: once the tween has
// ended (completed, killed, or its target destroyed) every call on the handle does nothing and the
// queries read as inactive.
//
//   DOMove(transform(), {0, 2, 0}, 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Land(); });
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::tween {

namespace internal {
void WarnFromTooLate();
void SetFromAlpha(TypedTween<Color>& t, float alpha, bool setImmediately, bool relative);

struct TargetLife {
    LifeToken token;
    bool has = false;
};
/// What keeps a target alive: its own life token, else its game object's (a Transform's).
template <class T>
TargetLife LifeOf(const T* p)
{
    if (!p) return {};
    if constexpr (requires { { p->Token() } -> std::convertible_to<LifeToken>; }) {
        return {p->Token(), true};
    } else if constexpr (requires { { p->gameObject() } -> std::convertible_to<const GameObject*>; }) {
        const GameObject* go = p->gameObject();
        return go ? TargetLife{go->Token(), true} : TargetLife{};
    } else {
        return {};
    }
}
}  // namespace internal

/// Queries and control shared by every handle.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Alive: not yet killed or, for an auto-killed tween, not yet complete.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Also true for a tween that was added to a sequence (it plays only as part of it).
    bool IsNested() const;
    /// Seconds; infinite for endless loops when loops are included.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    TweenId Id() const;

    /// complete: jump to the end first, firing the completion callback (never for endless loops).
    void Kill(bool complete = false);
    /// withCallbacks: for sequences, also fire the callbacks passed on the way to the end.
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();
    void TogglePause();
    void Restart(bool includeDelay = true);
    void Rewind(bool includeDelay = true);
    /// Jumps to a time counted over all loops (the delay is skipped).
    void Goto(float to, bool andPlay = false);

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& o) const
    {
        return !_core.owner_before(o._core) && !o._core.owner_before(_core);
    }

    /// For the tween library.
    std::shared_ptr<internal::TweenCore> core() const { return _core.lock(); }
    explicit TweenHandle(const std::shared_ptr<internal::TweenCore>& core) : _core(core) {}

protected:
    void SetEaseImpl(Ease e, float overshoot);
    void SetCustomEaseImpl(EaseFunction curve);
    void SetDelayImpl(float delay);
    void SetLoopsImpl(int loops, LoopType type);
    void SetUpdateImpl(bool independent);
    void SetIdImpl(TweenId id);
    void SetTargetImpl(const void* target, internal::TargetLife life);
    void SetLinkImpl(internal::TargetLife life);
    void SetAutoKillImpl(bool autoKill);
    void SetRelativeImpl(bool relative);
    enum class Hook { Start, Play, Pause, Update, StepComplete, Complete, Kill };
    void SetHookImpl(Hook hook, std::function<void()> f);
    /// The core when controls apply to it; nested tweens warn and give null.
    std::shared_ptr<internal::TweenCore> Controllable(const char* what) const;

    std::weak_ptr<internal::TweenCore> _core;
};

/// The chainable settings; each returns the handle it was called on.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    TweenSettings() = default;

    Self& SetEase(Ease e, float overshoot = DEFAULT_OVERSHOOT) { SetEaseImpl(e, overshoot); return Me(); }
    /// A custom curve: elapsed fraction → eased fraction.
    Self& SetEase(EaseFunction curve) { SetCustomEaseImpl(std::move(curve)); return Me(); }
    /// Seconds before the first loop (once, not per loop). Ignored once the tween is in a sequence.
    Self& SetDelay(float delay) { SetDelayImpl(delay); return Me(); }
    /// loops -1 plays forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsImpl(loops, type); return Me(); }
    /// independent: play on real time, unaffected by the time scale.
    Self& SetUpdate(bool independent) { SetUpdateImpl(independent); return Me(); }
    Self& SetId(TweenId id) { SetIdImpl(std::move(id)); return Me(); }
    /// The object the tween animates: control by target finds it, and the tween dies silently
    /// with the object when it has a life token (objects, components, transforms).
    template <class T>
    Self& SetTarget(T* target)
    {
        SetTargetImpl(target, internal::LifeOf(target));
        return Me();
    }
    /// Ties the tween's life to an owner without making it the target: the tween dies silently
    /// with the owner (an object or component).
    template <class T>
    Self& SetLink(T* owner)
    {
        SetLinkImpl(internal::LifeOf(owner));
        return Me();
    }
    /// Auto-killed tweens end when complete; others stay, complete, until killed.
    Self& SetAutoKill(bool autoKill = true) { SetAutoKillImpl(autoKill); return Me(); }
    /// The end value counts from the start value.
    Self& SetRelative(bool relative = true) { SetRelativeImpl(relative); return Me(); }

    Self& OnStart(std::function<void()> f) { SetHookImpl(Hook::Start, std::move(f)); return Me(); }
    Self& OnPlay(std::function<void()> f) { SetHookImpl(Hook::Play, std::move(f)); return Me(); }
    Self& OnPause(std::function<void()> f) { SetHookImpl(Hook::Pause, std::move(f)); return Me(); }
    /// After each update that moved the tween.
    Self& OnUpdate(std::function<void()> f) { SetHookImpl(Hook::Update, std::move(f)); return Me(); }
    /// At the end of each loop.
    Self& OnStepComplete(std::function<void()> f) { SetHookImpl(Hook::StepComplete, std::move(f)); return Me(); }
    /// Once, at the end of the last loop (never for endless loops).
    Self& OnComplete(std::function<void()> f) { SetHookImpl(Hook::Complete, std::move(f)); return Me(); }
    /// When the tween is killed, whether by completion, by a call or by a kill of its sequence
    /// (not when its target is destroyed).
    Self& OnKill(std::function<void()> f) { SetHookImpl(Hook::Kill, std::move(f)); return Me(); }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

/// Any tween or sequence.
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;
    Tween(const TweenHandle& h) : TweenSettings<Tween>(h.core()) {}  // NOLINT: any handle is a Tween
    explicit Tween(const std::shared_ptr<internal::TweenCore>& core) : TweenSettings<Tween>(core) {}
};

/// A tween towards an end value of type T (for rotations by Euler angles, T is Vec3).
template <class T>
class Tweener : public TweenSettings<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(const std::shared_ptr<internal::TypedTween<T>>& core) : TweenSettings<Tweener<T>>(core) {}

    /// Plays from the end value given at creation to the target's current value (relative: to
    /// current + end). The target jumps to the start at once.
    Tweener& From(bool isRelative = false)
    {
        if (auto c = FromCore()) c->SetFromCurrent(isRelative);
        return *this;
    }
    /// Plays from `fromValue` to the end value; setImmediately writes it to the target now.
    template <class U>
        requires(std::is_convertible_v<const U&, T> && !std::is_same_v<U, bool>)
    Tweener& From(const U& fromValue, bool setImmediately = true, bool isRelative = false)
    {
        if (auto c = FromCore()) c->SetFrom(static_cast<T>(fromValue), setImmediately, isRelative);
        return *this;
    }
    /// Colour tweens: from the current colour with this alpha (a fade in: DOFade(img, 1, d).From(0)).
    template <class U>
        requires(std::is_same_v<T, Color> && std::is_arithmetic_v<U> && !std::is_same_v<U, bool>)
    Tweener& From(U fromAlpha, bool setImmediately = true, bool isRelative = false)
    {
        if (auto c = FromCore()) internal::SetFromAlpha(*c, static_cast<float>(fromAlpha), setImmediately, isRelative);
        return *this;
    }

private:
    std::shared_ptr<internal::TypedTween<T>> FromCore()
    {
        auto c = this->core();
        if (!c || !c->active) return nullptr;
        if (c->startupDone) {
            internal::WarnFromTooLate();
            return nullptr;
        }
        return std::static_pointer_cast<internal::TypedTween<T>>(c);
    }
};

}  // namespace engine::tween
