#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

using internal::TweenCore;

namespace internal {
void WarnFromTooLate() { Log::Warning("Tween: From() ignored, the tween has already started"); }
}  // namespace internal

// [SECTION] Queries

bool TweenHandle::IsActive() const
{
    auto c = _core.lock();
    return c && c->active && !c->TargetDead();
}

bool TweenHandle::IsPlaying() const
{
    auto c = _core.lock();
    return c && c->active && c->isPlaying && !c->TargetDead();
}

bool TweenHandle::IsComplete() const
{
    auto c = _core.lock();
    return c && c->active && c->isComplete;
}

bool TweenHandle::IsNested() const
{
    auto c = _core.lock();
    return c && c->parent;
}

float TweenHandle::Duration(bool includeLoops) const
{
    auto c = _core.lock();
    if (!c || !c->active) return 0;
    return includeLoops ? c->FullDuration() : c->duration;
}

float TweenHandle::Elapsed(bool includeLoops) const
{
    auto c = _core.lock();
    return c && c->active ? c->Elapsed(includeLoops) : 0;
}

int TweenHandle::CompletedLoops() const
{
    auto c = _core.lock();
    return c && c->active ? c->completedLoops : 0;
}

int TweenHandle::Loops() const
{
    auto c = _core.lock();
    return c && c->active ? c->loops : 0;
}

float TweenHandle::Delay() const
{
    auto c = _core.lock();
    return c && c->active ? c->delay : 0;
}

TweenId TweenHandle::Id() const
{
    auto c = _core.lock();
    return c && c->active ? c->id : TweenId{};
}

// [SECTION] Control

std::shared_ptr<TweenCore> TweenHandle::Controllable(const char* what) const
{
    auto c = _core.lock();
    if (!c || !c->active) return nullptr;
    if (c->parent) {
        Log::Warning(Log::Format("Tween: ", what, " ignored, the tween belongs to a sequence: control the sequence"));
        return nullptr;
    }
    return c;
}

void TweenHandle::Kill(bool complete)
{
    if (auto c = Controllable("Kill")) c->manager->KillTween(*c, complete);
}

void TweenHandle::Complete(bool withCallbacks)
{
    if (auto c = Controllable("Complete")) c->manager->CompleteTween(*c, withCallbacks);
}

void TweenHandle::Pause()
{
    if (auto c = Controllable("Pause")) c->manager->PauseTween(*c);
}

void TweenHandle::Play()
{
    if (auto c = Controllable("Play")) c->manager->PlayTween(*c);
}

void TweenHandle::TogglePause()
{
    if (auto c = Controllable("TogglePause")) {
        if (c->isPlaying) c->manager->PauseTween(*c);
        else c->manager->PlayTween(*c);
    }
}

void TweenHandle::Restart(bool includeDelay)
{
    if (auto c = Controllable("Restart")) c->manager->RestartTween(*c, includeDelay);
}

void TweenHandle::Rewind(bool includeDelay)
{
    if (auto c = Controllable("Rewind")) c->manager->RewindTween(*c, includeDelay);
}

void TweenHandle::Goto(float to, bool andPlay)
{
    if (auto c = Controllable("Goto")) c->manager->GotoTween(*c, to, andPlay);
}

// [SECTION] Settings

namespace {
/// Timing settings are fixed once a sequence has taken the tween.
std::shared_ptr<TweenCore> Unlocked(const std::weak_ptr<TweenCore>& w, const char* what)
{
    auto c = w.lock();
    if (!c || !c->active) return nullptr;
    if (c->parent) {
        Log::Warning(Log::Format("Tween: ", what, " ignored, the tween already belongs to a sequence"));
        return nullptr;
    }
    return c;
}
}  // namespace

void TweenHandle::SetEaseImpl(Ease e, float overshoot)
{
    if (auto c = _core.lock()) {
        c->ease = e;
        c->overshoot = overshoot;
        c->customEase = nullptr;
    }
}

void TweenHandle::SetCustomEaseImpl(EaseFunction curve)
{
    if (auto c = _core.lock()) {
        if (!curve) {
            Log::Warning("Tween: SetEase with an empty curve ignored");
            return;
        }
        c->customEase = std::move(curve);
    }
}

void TweenHandle::SetDelayImpl(float delay)
{
    auto c = Unlocked(_core, "SetDelay");
    if (!c || c->startupDone) return;
    if (!(delay >= 0)) {
        Log::Warning(Log::Format("Tween: negative delay ", delay, " treated as none"));
        delay = 0;
    }
    c->delay = delay;
    c->elapsedDelay = 0;
    c->delayComplete = delay <= 0;
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type)
{
    auto c = Unlocked(_core, "SetLoops");
    if (!c) return;
    if (loops == 0 || loops < -1) {
        Log::Warning(Log::Format("Tween: ", loops, " loops is not a loop count; playing once"));
        loops = 1;
    }
    if (c->isSequence && type == LoopType::Incremental) type = LoopType::Restart;
    c->loops = loops;
    c->loopType = type;
}

void TweenHandle::SetUpdateImpl(bool independent)
{
    if (auto c = _core.lock()) c->independentUpdate = independent;
}

void TweenHandle::SetIdImpl(TweenId id)
{
    if (auto c = _core.lock()) c->id = std::move(id);
}

void TweenHandle::SetTargetImpl(const void* target, internal::TargetLife life)
{
    if (auto c = _core.lock()) {
        c->target = target;
        c->targetLife = std::move(life.token);
        c->hasTargetLife = life.has;
    }
}

void TweenHandle::SetLinkImpl(internal::TargetLife life)
{
    if (auto c = _core.lock()) {
        if (!life.has) {
            Log::Warning("Tween: SetLink needs an object or component; ignored");
            return;
        }
        c->targetLife = std::move(life.token);
        c->hasTargetLife = true;
    }
}

void TweenHandle::SetAutoKillImpl(bool autoKill)
{
    if (auto c = Unlocked(_core, "SetAutoKill")) c->autoKill = autoKill;
}

void TweenHandle::SetRelativeImpl(bool relative)
{
    auto c = _core.lock();
    if (!c || !c->active) return;
    if (c->startupDone) {
        Log::Warning("Tween: SetRelative ignored, the tween has already started");
        return;
    }
    c->isRelative = relative;
}

void TweenHandle::SetHookImpl(Hook hook, std::function<void()> f)
{
    auto c = _core.lock();
    if (!c) return;
    internal::Callback cb = internal::MakeCallback(std::move(f));
    switch (hook) {
    case Hook::Start: c->onStart = std::move(cb); break;
    case Hook::Play: c->onPlay = std::move(cb); break;
    case Hook::Pause: c->onPause = std::move(cb); break;
    case Hook::Update: c->onUpdate = std::move(cb); break;
    case Hook::StepComplete: c->onStepComplete = std::move(cb); break;
    case Hook::Complete: c->onComplete = std::move(cb); break;
    case Hook::Kill: c->onKill = std::move(cb); break;
    }
}

}  // namespace engine::tween
