// Runs every tween of an engine once per frame and carries out control by id or target.
//
// Update walks the tweens alive when it starts: tweens created during the walk first play next
// frame, and tweens killed during it are only marked; their removal and kill callbacks wait for the
// end of the walk.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/TweenId.h"

namespace engine::tween {

namespace internal {
class TweenCore;
}

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager new tweens join: the one set by the engine, else a process-wide fallback.
    static TweenManager& Current();
    static void SetCurrent(TweenManager* manager);

    /// The tweens phase of the frame: game-time tweens advance by deltaTime, independent ones by
    /// unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Control of top-level tweens. A key matches a tween's id, or, for an object's address, also
    // its target. Tweens inside sequences are controlled through their sequence only.
    int Kill(const TweenId& targetOrId, bool complete = false);
    int KillAll(bool complete = false);
    int Pause(const TweenId& targetOrId);
    int PauseAll();
    int Play(const TweenId& targetOrId);
    int PlayAll();
    /// Jumps to the end and fires the completion callback; endless tweens are left alone.
    /// withCallbacks also fires the sequence callbacks passed on the way.
    int Complete(const TweenId& targetOrId, bool withCallbacks = false);
    int CompleteAll(bool withCallbacks = false);
    int Restart(const TweenId& targetOrId, bool includeDelay = true);
    bool IsTweening(const TweenId& targetOrId, bool alsoCheckIfIsPlaying = false) const;
    int TotalActiveTweens() const;
    int TotalPlayingTweens() const;

    // For the tween library: handles and factories.
    void Add(std::shared_ptr<internal::TweenCore> t);
    /// Kills a tween (and a sequence's children). Silent kills fire no callback: used when the
    /// target is gone, since the callbacks would likely reach into it.
    void Despawn(internal::TweenCore& t, bool silent);
    void KillTween(internal::TweenCore& t, bool complete);
    bool CompleteTween(internal::TweenCore& t, bool withCallbacks);
    void PauseTween(internal::TweenCore& t);
    void PlayTween(internal::TweenCore& t);
    void RewindTween(internal::TweenCore& t, bool includeDelay);
    void RestartTween(internal::TweenCore& t, bool includeDelay);
    void GotoTween(internal::TweenCore& t, float to, bool andPlay);
    bool InUpdate() const { return _inUpdate; }

private:
    template <class F>
    int ForEachMatching(const TweenId& key, F&& op);
    static bool Matches(const internal::TweenCore& t, const TweenId& key);
    void Compact();

    std::vector<std::shared_ptr<internal::TweenCore>> _tweens;
    std::vector<std::shared_ptr<internal::TweenCore>> _killQueue;  // killed in the walk: OnKill after it
    bool _inUpdate = false;
    bool _needsCompaction = false;
};

}  // namespace engine::tween
