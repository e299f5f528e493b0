#include "engine/tween/internal/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::tween::internal {

void SequenceCore::Insert(std::shared_ptr<TweenCore> t, float at)
{
    at += t->delay;
    lastInsertTime = at;
    t->parent = this;
    t->autoKill = false;
    t->delay = t->elapsedDelay = 0;
    t->delayComplete = true;
    if (t->loops == -1) {
        Log::Warning("Tween: endless loops are not allowed inside a sequence (only on the sequence itself); "
                     "the nested tween plays once");
        t->loops = 1;
    }
    float end = at + t->FullDuration();
    _items.push_back({std::move(t), nullptr, at, end, false});
    if (end > duration) duration = end;
}

void SequenceCore::Prepend(std::shared_ptr<TweenCore> t)
{
    float full = t->delay + (t->loops == -1 ? t->duration : t->FullDuration());
    duration += full;
    Shift(full);
    Insert(std::move(t), 0);
}

void SequenceCore::InsertCallback(Callback cb, float at)
{
    lastInsertTime = at;
    _items.push_back({nullptr, std::move(cb), at, at, false});
    if (duration < at) duration = at;
}

void SequenceCore::PrependInterval(float interval)
{
    lastInsertTime = 0;
    duration += interval;
    Shift(interval);
}

void SequenceCore::AppendInterval(float interval)
{
    lastInsertTime = duration;
    duration += interval;
}

void SequenceCore::Shift(float by)
{
    for (auto& it : _items) {
        it.position += by;
        it.endPosition += by;
    }
}

bool SequenceCore::Startup()
{
    if (_items.empty() && !AnyCallbackSet()) return false;  // nothing would ever happen
    startupDone = true;
    std::stable_sort(_items.begin(), _items.end(),
                     [](const SequenceItem& a, const SequenceItem& b) { return a.position < b.position; });
    return true;
}

void SequenceCore::CollectChildren(std::vector<std::shared_ptr<TweenCore>>& out)
{
    for (auto& it : _items)
        if (it.tween && !it.dropped) {
            out.push_back(it.tween);
            it.tween->CollectChildren(out);
        }
}

float SequenceCore::Effective(int loop, float pos) const
{
    float p = pos;
    if (duration > 0 && (ease != Ease::Linear || customEase)) p = duration * EaseValue(pos, duration);
    bool mirrored = loopType == LoopType::Yoyo && HasLoops() && loop % 2 != 0;
    return mirrored ? duration - p : p;
}

void SequenceCore::Drop(SequenceItem& item)
{
    item.dropped = true;
    std::vector<std::shared_ptr<TweenCore>> tree{item.tween};
    item.tween->CollectChildren(tree);
    for (auto& t : tree) {
        t->active = false;
        t->isPlaying = false;
    }
}

bool SequenceCore::HasLiveContent() const
{
    if (AnyCallbackSet()) return true;
    for (auto& it : _items)
        if (!it.tween || !it.dropped) return true;
    return false;
}

bool SequenceCore::ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool,
                              UpdateMode mode)
{
    const unsigned serial = gotoSerial;
    const bool wasPlaying = isPlaying;
    if (duration <= 0) {
        int cycles = mode == UpdateMode::Update ? std::max(1, newCompletedSteps) : 1;
        for (int i = 0; i < cycles; ++i)
            if (ApplyCycle(0, 0, mode, true, wasPlaying, serial)) return true;
        return false;
    }
    // The loop a position belongs to: the end of a loop still belongs to it.
    auto loopOf = [this](float pos, int completed) { return pos >= duration && completed > 0 ? completed - 1 : completed; };
    const int fromLoop = loopOf(prevPosition, prevCompletedLoops);
    const int toLoop = loopOf(position, completedLoops);
    const bool fresh = prevPosition <= 0 && prevCompletedLoops == 0;

    if (mode != UpdateMode::Update || toLoop == fromLoop)
        return ApplyCycle(Effective(fromLoop, prevPosition), Effective(toLoop, position), mode, fresh, wasPlaying, serial);

    // Several loops in one frame: finish this one, then play each next one through.
    if (ApplyCycle(Effective(fromLoop, prevPosition), Effective(fromLoop, duration), mode, fresh, wasPlaying, serial))
        return true;
    const bool yoyo = loopType == LoopType::Yoyo;
    for (int k = fromLoop + 1; k <= toLoop; ++k) {
        if (!active) return true;
        if (serial != gotoSerial || (wasPlaying && !isPlaying)) return false;
        // A restarted loop first rewinds every child (in reverse, so the earliest start values win).
        if (!yoyo && ApplyCycle(duration, 0, UpdateMode::Goto, false, wasPlaying, serial)) return true;
        float end = k == toLoop ? position : duration;
        if (ApplyCycle(Effective(k, 0), Effective(k, end), mode, !yoyo, wasPlaying, serial)) return true;
    }
    return false;
}

bool SequenceCore::ApplyCycle(float from, float to, UpdateMode mode, bool includeStart, bool wasPlaying, unsigned serial)
{
    const int n = static_cast<int>(_items.size());
    const bool backwards = to < from;
    for (int k = 0; k < n; ++k) {
        if (!active) return true;
        if (serial != gotoSerial || (wasPlaying && !isPlaying)) return false;  // a callback took over
        SequenceItem& it = _items[static_cast<size_t>(backwards ? n - 1 - k : k)];
        if (it.dropped) continue;
        if (backwards) {
            if (it.endPosition < to || it.position > from) continue;
        } else {
            if (it.position > to || (it.position > 0 && it.endPosition <= from) ||
                (it.position <= 0 && it.endPosition < from))
                continue;
        }
        if (!it.tween) {
            // A callback fires when the playhead passes it, either way.
            bool passed = backwards ? it.position < from : it.position > from;
            if (mode == UpdateMode::Update && (passed || (includeStart && it.position == from))) Fire(it.callback);
            continue;
        }
        TweenCore& t = *it.tween;
        if (backwards && !t.startupDone) continue;  // never reached: nothing to rewind
        bool failed;
        if (t.TargetDead()) {
            failed = true;
        } else {
            float gotoPos = std::max(0.0f, to - it.position);
            // Reaching the end lands exactly on it, so the child's completion is never missed.
            if (!backwards && to >= it.endPosition) gotoPos = std::max(gotoPos, t.FullDuration());
            t.isBackwards = backwards;
            failed = t.Goto(gotoPos, mode, false);
        }
        if (failed) {
            Drop(it);
            if (!HasLiveContent()) return true;
        }
    }
    return false;
}

}  // namespace engine::tween::internal
