// A timeline of tweens and callbacks played as one tween.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/internal/TweenCore.h"

namespace engine::tween::internal {

struct SequenceItem {
    std::shared_ptr<TweenCore> tween;  ///< null for a callback
    Callback callback;
    float position = 0;     ///< start on the sequence's timeline
    float endPosition = 0;  ///< start plus every loop of the tween
    bool dropped = false;   ///< its target died: the rest of the sequence plays on without it
};

class SequenceCore final : public TweenCore {
public:
    explicit SequenceCore(TweenManager* m) : TweenCore(m, true) {}

    /// The tween's own delay becomes part of its place on the timeline.
    void Insert(std::shared_ptr<TweenCore> t, float at);
    void Prepend(std::shared_ptr<TweenCore> t);
    void InsertCallback(Callback cb, float at);
    void PrependInterval(float interval);
    void AppendInterval(float interval);
    float lastInsertTime = 0;  ///< where Join places the next tween
    const std::vector<SequenceItem>& items() const { return _items; }

    bool Startup() override;
    bool ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                    UpdateMode mode) override;
    void CollectChildren(std::vector<std::shared_ptr<TweenCore>>& out) override;

private:
    /// Moves the playhead from `from` to `to` on the timeline (either way) inside one loop.
    /// `includeStart` lets callbacks sitting exactly at `from` fire (a fresh start or a restarted loop).
    bool ApplyCycle(float from, float to, UpdateMode mode, bool includeStart, bool wasPlaying, unsigned serial);
    /// The timeline position for `pos` inside loop `loop`: the sequence's ease, then the yoyo mirror.
    float Effective(int loop, float pos) const;
    void Drop(SequenceItem& item);
    bool HasLiveContent() const;
    void Shift(float by);

    std::vector<SequenceItem> _items;
};

}  // namespace engine::tween::internal
