// The state every tween and sequence shares, and the play rules common to both. Game code uses the
// handles in Tween.h; these types are for the tween library itself.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {
class TweenManager;
}

namespace engine::tween::internal {

/// Shared so that a callback can replace or kill its own tween while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;
Callback MakeCallback(std::function<void()> f);
inline void Fire(const Callback& cb)
{
    if (!cb) return;
    Callback keep = cb;
    (*keep)();
}

/// Update plays: start, step and sequence callbacks fire. Goto jumps (complete, rewind, restart)
/// only report update and completion.
enum class UpdateMode { Update, Goto };

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    TweenCore(TweenManager* manager, bool isSequence);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    TweenManager* const manager;
    const bool isSequence;

    // Hot fields first, read by every update; settings and callbacks after them.
    bool active = true;  ///< false once killed: every handle goes inert
    bool isPlaying = true;
    bool startupDone = false;
    bool delayComplete = true;
    bool playedOnce = false;
    bool isComplete = false;
    bool isBackwards = false;  ///< a sequence is rewinding or playing a mirrored loop through it
    bool independentUpdate = false;  ///< real time instead of game time
    bool autoKill = true;
    bool isRelative = false;
    bool hasTargetLife = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float duration = 0;   ///< one loop, seconds
    float position = 0;   ///< inside the current loop
    int loops = 1;        ///< -1: endless
    int completedLoops = 0;
    float delay = 0;      ///< before the first loop only
    float elapsedDelay = 0;
    float overshoot = DEFAULT_OVERSHOOT;
    unsigned gotoSerial = 0;  ///< grows at each jump; a callback that jumps the tween ends the outer one
    SequenceCore* parent = nullptr;  ///< set once the tween belongs to a sequence
    LifeToken targetLife;
    Callback onUpdate;

    EaseFunction customEase;  ///< replaces `ease` when set
    TweenId id;
    const void* target = nullptr;
    Callback onStart, onPlay, onPause, onStepComplete, onComplete, onKill;

    bool TargetDead() const { return hasTargetLife && targetLife.expired(); }
    bool HasLoops() const { return loops == -1 || loops > 1; }
    /// Every loop; infinite for endless loops.
    float FullDuration() const;
    float Elapsed(bool includeLoops) const;
    float EaseValue(float time, float dur) const;
    bool AnyCallbackSet() const;

    /// Moves the delay on to `elapsed` seconds in total; returns the time left over for playing.
    float UpdateDelay(float elapsed);
    /// One frame of play by dt seconds. True when the tween is to be killed.
    bool Advance(float dt);
    /// Jumps to `toPosition` inside loop `toCompletedLoops`, applies the value and fires the
    /// callbacks that apply. True when the tween is to be killed.
    bool DoGoto(float toPosition, int toCompletedLoops, UpdateMode mode);
    /// Jumps to a time counted over all loops (how a sequence drives its children).
    bool Goto(float to, UpdateMode mode, bool andPlay);

    /// Reads the start values. False when the tween cannot play (it is then killed).
    virtual bool Startup() = 0;
    /// Writes the value for the current position. True when the tween is to be killed.
    virtual bool ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                            UpdateMode mode) = 0;
    /// Children of a sequence, for kills that take the whole tree.
    virtual void CollectChildren(std::vector<std::shared_ptr<TweenCore>>& out) { (void)out; }
};

/// A tween whose end value has type TEnd: the "from" settings need it.
template <class TEnd>
class TypedTween : public TweenCore {
public:
    using TweenCore::TweenCore;
    /// Plays from `from` to the end value (relative: `from` counts from the end value).
    virtual void SetFrom(const TEnd& from, bool setImmediately, bool relative) = 0;
    /// Plays from the end value given at creation back to the current value.
    virtual void SetFromCurrent(bool relative) = 0;
    bool isFrom = false;
};

}  // namespace engine::tween::internal
