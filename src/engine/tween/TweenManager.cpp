#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::tween {

using internal::TweenCore;
using internal::UpdateMode;

namespace {
TweenManager* g_current = nullptr;
constexpr float TIME_EPSILON = 0.000001f;  // a frame this short does not move a tween at all
}  // namespace

TweenManager::TweenManager() { _tweens.reserve(256); }

TweenManager::~TweenManager()
{
    if (g_current == this) g_current = nullptr;
    // Tear-down: no callback runs, handles go inert.
    for (auto& t : _tweens) {
        t->active = false;
        std::vector<std::shared_ptr<TweenCore>> tree;
        t->CollectChildren(tree);
        for (auto& c : tree) c->active = false;
    }
}

TweenManager& TweenManager::Current()
{
    if (g_current) return *g_current;
    static TweenManager* fallback = new TweenManager();  // never destroyed: tweens may outlive statics
    return *fallback;
}

void TweenManager::SetCurrent(TweenManager* manager) { g_current = manager; }

void TweenManager::Add(std::shared_ptr<TweenCore> t) { _tweens.push_back(std::move(t)); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime)
{
    if (_inUpdate) {
        Log::Error("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    _inUpdate = true;
    const size_t count = _tweens.size();  // tweens added during the walk wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();  // the vector may grow during the walk; the tween does not move
        if (!t->active || t->parent) continue;
        if (t->TargetDead()) {
            Despawn(*t, true);
            continue;
        }
        if (!t->isPlaying) continue;
        float dt = t->independentUpdate ? unscaledDeltaTime : deltaTime;
        if (dt < TIME_EPSILON && dt > -TIME_EPSILON) continue;
        if (!t->delayComplete) {
            dt = t->UpdateDelay(t->elapsedDelay + dt);
            if (dt <= 0) continue;
        }
        if (t->Advance(dt)) Despawn(*t, t->TargetDead());
    }
    _inUpdate = false;

    if (!_killQueue.empty()) {
        std::vector<std::shared_ptr<TweenCore>> queue;
        queue.swap(_killQueue);
        for (auto& t : queue) internal::Fire(t->onKill);
    }
    if (_needsCompaction) Compact();
}

void TweenManager::Compact()
{
    _needsCompaction = false;
    // Dead tweens are moved out first and destroyed after the list is whole again: destroying a
    // callback's captures may run code that reaches back into this manager.
    std::vector<std::shared_ptr<TweenCore>> dead;
    size_t w = 0;
    for (size_t r = 0; r < _tweens.size(); ++r) {
        if (_tweens[r]->active && !_tweens[r]->parent) {
            if (w != r) _tweens[w] = std::move(_tweens[r]);
            ++w;
        } else {
            dead.push_back(std::move(_tweens[r]));
        }
    }
    _tweens.resize(w);
    dead.clear();
}

void TweenManager::Despawn(TweenCore& t, bool silent)
{
    if (!t.active) return;
    _needsCompaction = true;
    if (!t.isSequence) {  // the common case, without building a tree
        t.active = false;
        t.isPlaying = false;
        if (silent || !t.onKill) return;
        if (_inUpdate) _killQueue.push_back(t.shared_from_this());
        else internal::Fire(t.onKill);
        return;
    }
    std::vector<std::shared_ptr<TweenCore>> tree;
    tree.push_back(t.shared_from_this());
    t.CollectChildren(tree);
    for (auto& c : tree) {
        c->active = false;
        c->isPlaying = false;
    }
    if (silent) return;
    // A child whose own target is gone stays silent even when its sequence is killed by a call.
    if (_inUpdate) {
        for (auto& c : tree)
            if (c->onKill && !c->TargetDead()) _killQueue.push_back(c);
        return;
    }
    for (auto& c : tree)
        if (!c->TargetDead()) internal::Fire(c->onKill);
}

bool TweenManager::CompleteTween(TweenCore& t, bool withCallbacks)
{
    if (!t.active || t.loops == -1 || t.isComplete) return false;
    if (t.TargetDead()) {
        Despawn(t, true);
        return false;
    }
    bool failed = t.DoGoto(t.duration, t.loops, withCallbacks ? UpdateMode::Update : UpdateMode::Goto);
    t.isPlaying = false;
    if (failed || t.autoKill) Despawn(t, t.TargetDead());
    return true;
}

void TweenManager::KillTween(TweenCore& t, bool complete)
{
    if (!t.active) return;
    if (t.TargetDead()) {
        Despawn(t, true);
        return;
    }
    if (complete) {
        CompleteTween(t, false);
        if (!t.active) return;
    }
    Despawn(t, false);
}

void TweenManager::PauseTween(TweenCore& t)
{
    if (!t.active || !t.isPlaying) return;
    if (t.TargetDead()) {
        Despawn(t, true);
        return;
    }
    t.isPlaying = false;
    internal::Fire(t.onPause);
}

void TweenManager::PlayTween(TweenCore& t)
{
    if (!t.active || t.isPlaying || t.isComplete) return;
    if (t.TargetDead()) {
        Despawn(t, true);
        return;
    }
    t.isPlaying = true;
    if (t.playedOnce && t.delayComplete) internal::Fire(t.onPlay);
}

void TweenManager::RewindTween(TweenCore& t, bool includeDelay)
{
    if (!t.active) return;
    if (t.TargetDead()) {
        Despawn(t, true);
        return;
    }
    t.isPlaying = false;
    if (t.delay > 0) {
        t.elapsedDelay = includeDelay ? 0 : t.delay;
        t.delayComplete = !includeDelay;
    }
    if (t.position > 0 || t.completedLoops > 0 || !t.startupDone) {
        t.isBackwards = false;
        if (t.DoGoto(0, 0, UpdateMode::Goto)) Despawn(t, t.TargetDead());
    }
}

void TweenManager::RestartTween(TweenCore& t, bool includeDelay)
{
    RewindTween(t, includeDelay);
    if (t.active) t.isPlaying = true;
}

void TweenManager::GotoTween(TweenCore& t, float to, bool andPlay)
{
    if (!t.active) return;
    if (t.TargetDead()) {
        Despawn(t, true);
        return;
    }
    if (to < 0) to = 0;
    t.isBackwards = false;
    if (t.Goto(to, UpdateMode::Goto, andPlay)) Despawn(t, t.TargetDead());
}

bool TweenManager::Matches(const TweenCore& t, const TweenId& key)
{
    if (key.IsPointer() && t.target == key.pointer()) return true;
    return t.id == key;
}

template <class F>
int TweenManager::ForEachMatching(const TweenId& key, F&& op)
{
    if (key.IsEmpty()) return 0;
    int n = 0;
    // By index: callbacks may add tweens (the vector grows) but never remove any before Update ends.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->active || t->parent || !Matches(*t, key)) continue;
        if (op(*t)) ++n;
    }
    return n;
}

int TweenManager::Kill(const TweenId& key, bool complete)
{
    return ForEachMatching(key, [&](TweenCore& t) {
        KillTween(t, complete);
        return true;
    });
}

int TweenManager::KillAll(bool complete)
{
    int n = 0;
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->active || t->parent) continue;
        KillTween(*t, complete);
        ++n;
    }
    return n;
}

int TweenManager::Pause(const TweenId& key)
{
    return ForEachMatching(key, [&](TweenCore& t) {
        bool was = t.isPlaying;
        PauseTween(t);
        return was;
    });
}

int TweenManager::PauseAll()
{
    int n = 0;
    for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->active || t->parent || !t->isPlaying) continue;
        PauseTween(*t);
        ++n;
    }
    return n;
}

int TweenManager::Play(const TweenId& key)
{
    return ForEachMatching(key, [&](TweenCore& t) {
        bool was = t.isPlaying;
        PlayTween(t);
        return !was && t.isPlaying;
    });
}

int TweenManager::PlayAll()
{
    int n = 0;
    for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->active || t->parent || t->isPlaying) continue;
        PlayTween(*t);
        if (t->isPlaying) ++n;
    }
    return n;
}

int TweenManager::Complete(const TweenId& key, bool withCallbacks)
{
    return ForEachMatching(key, [&](TweenCore& t) { return CompleteTween(t, withCallbacks); });
}

int TweenManager::CompleteAll(bool withCallbacks)
{
    int n = 0;
    for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->active || t->parent) continue;
        if (CompleteTween(*t, withCallbacks)) ++n;
    }
    return n;
}

int TweenManager::Restart(const TweenId& key, bool includeDelay)
{
    return ForEachMatching(key, [&](TweenCore& t) {
        RestartTween(t, includeDelay);
        return true;
    });
}

bool TweenManager::IsTweening(const TweenId& key, bool alsoCheckIfIsPlaying) const
{
    if (key.IsEmpty()) return false;
    for (auto& t : _tweens)
        if (t->active && !t->parent && Matches(*t, key) && !t->TargetDead() && (!alsoCheckIfIsPlaying || t->isPlaying))
            return true;
    return false;
}

int TweenManager::TotalActiveTweens() const
{
    int n = 0;
    for (auto& t : _tweens)
        if (t->active && !t->parent) ++n;
    return n;
}

int TweenManager::TotalPlayingTweens() const
{
    int n = 0;
    for (auto& t : _tweens)
        if (t->active && !t->parent && t->isPlaying) ++n;
    return n;
}

}  // namespace engine::tween
