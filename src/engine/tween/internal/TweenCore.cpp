#include "engine/tween/internal/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::tween::internal {

Callback MakeCallback(std::function<void()> f)
{
    if (!f) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(f));
}

TweenCore::TweenCore(TweenManager* m, bool sequence) : manager(m), isSequence(sequence)
{
    if (sequence) ease = Ease::Linear;
}

float TweenCore::FullDuration() const
{
    return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
}

float TweenCore::Elapsed(bool includeLoops) const
{
    if (!includeLoops) return position;
    // At the end of a loop the position reads as the full loop while completedLoops has counted it.
    int done = position >= duration && completedLoops > 0 ? completedLoops - 1 : completedLoops;
    return static_cast<float>(done) * duration + position;
}

float TweenCore::EaseValue(float time, float dur) const
{
    if (dur <= 0) return 1;
    if (customEase) return customEase(time / dur);
    return EvaluateEase(ease, time, dur, overshoot);
}

bool TweenCore::AnyCallbackSet() const
{
    return onStart || onPlay || onPause || onUpdate || onStepComplete || onComplete || onKill;
}

float TweenCore::UpdateDelay(float elapsed)
{
    if (elapsed > delay) {
        elapsedDelay = delay;
        delayComplete = true;
        return elapsed - delay;
    }
    elapsedDelay = elapsed;
    return 0;
}

bool TweenCore::Advance(float dt)
{
    if (TargetDead()) return true;
    if (!startupDone && !Startup()) return true;
    float toPosition;
    int toCompletedLoops;
    if (duration <= 0) {
        toPosition = 0;
        toCompletedLoops = loops == -1 ? completedLoops + 1 : loops;
    } else {
        // At the end of a loop, completedLoops already counts it: the time runs on from the start of
        // the next. A long frame can run through several short loops.
        const bool atLoopEnd = position >= duration && completedLoops > 0;
        const int loopsBefore = atLoopEnd ? completedLoops - 1 : completedLoops;
        const float inLoop = position + dt;
        int wraps = 0;
        if (inLoop >= duration) wraps = static_cast<int>(std::min(std::floor(inLoop / duration), 1.0e6f));
        toCompletedLoops = loopsBefore + wraps;
        toPosition = std::max(0.0f, inLoop - static_cast<float>(wraps) * duration);
        if (loops != -1 && toCompletedLoops >= loops) {
            toCompletedLoops = loops;
            toPosition = duration;
        }
    }
    return DoGoto(toPosition, toCompletedLoops, UpdateMode::Update);
}

bool TweenCore::DoGoto(float toPosition, int toCompletedLoops, UpdateMode mode)
{
    if (TargetDead()) return true;
    if (!startupDone && !Startup()) return true;
    const unsigned serial = ++gotoSerial;
    auto interrupted = [&] { return !active || serial != gotoSerial; };

    if (!playedOnce && mode == UpdateMode::Update) {
        playedOnce = true;
        Fire(onStart);
        if (interrupted()) return !active;
        Fire(onPlay);
        if (interrupted()) return !active;
    }

    const float prevPosition = position;
    const int prevCompletedLoops = completedLoops;
    completedLoops = toCompletedLoops;
    const bool wasComplete = isComplete;
    if (loops != -1) isComplete = completedLoops >= loops;

    int newCompletedSteps = 0;
    if (mode == UpdateMode::Update) {
        if (isBackwards)
            newCompletedSteps = completedLoops < prevCompletedLoops ? prevCompletedLoops - completedLoops : 0;
        else
            newCompletedSteps = completedLoops > prevCompletedLoops ? completedLoops - prevCompletedLoops : 0;
    } else if (isSequence) {
        newCompletedSteps = std::abs(prevCompletedLoops - completedLoops);
    }

    // Position 0 after a finished loop reads as the end of that loop.
    position = toPosition;
    if (position > duration) position = duration;
    else if (position <= 0) position = (completedLoops > 0 || isComplete) ? duration : 0;

    const bool wasPlaying = isPlaying;
    if (isPlaying) isPlaying = isBackwards ? !(completedLoops == 0 && position <= 0) : !isComplete;

    const bool useInversePosition = HasLoops() && loopType == LoopType::Yoyo &&
                                    (position < duration ? completedLoops % 2 != 0 : completedLoops % 2 == 0);
    if (ApplyTween(prevPosition, prevCompletedLoops, newCompletedSteps, useInversePosition, mode)) return true;
    if (interrupted()) return !active;

    if (onUpdate) {
        Fire(onUpdate);
        if (interrupted()) return !active;
    }
    if (newCompletedSteps > 0 && mode == UpdateMode::Update && onStepComplete) {
        for (int i = 0; i < newCompletedSteps; ++i) {
            Fire(onStepComplete);
            if (interrupted()) return !active;
        }
    }
    if (isComplete && !wasComplete && onComplete) {
        Fire(onComplete);
        if (interrupted()) return !active;
    }
    if (!isPlaying && wasPlaying && (!isComplete || !autoKill) && onPause) {
        Fire(onPause);
        if (interrupted()) return !active;
    }
    return autoKill && isComplete;
}

bool TweenCore::Goto(float to, UpdateMode mode, bool andPlay)
{
    isPlaying = andPlay;
    delayComplete = true;
    elapsedDelay = delay;
    int toCompletedLoops;
    float toPosition;
    if (duration <= 0) {
        // A zero-length tween is at its end wherever the playhead is.
        toCompletedLoops = loops == -1 ? completedLoops + 1 : loops;
        toPosition = 0;
    } else {
        toCompletedLoops = static_cast<int>(std::floor(to / duration));
        toPosition = to - static_cast<float>(toCompletedLoops) * duration;
        if (toPosition < 0) toPosition = 0;
        if (loops != -1 && toCompletedLoops >= loops) {
            toCompletedLoops = loops;
            toPosition = duration;
        } else if (toPosition >= duration) {
            toPosition = 0;
        }
    }
    return DoGoto(toPosition, toCompletedLoops, mode);
}

}  // namespace engine::tween::internal
