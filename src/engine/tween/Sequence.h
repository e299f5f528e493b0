// A handle to a sequence: tweens and callbacks laid out on one timeline, played as one tween.
//
//   DOTween::Sequence()
//       .Append(DOScale(t, 1.2f, 0.1f))
//       .Append(DOScale(t, 1.0f, 0.1f))
//       .Join(DOFade(*image, 0, 0.1f))
//       .AppendCallback([this] { Done(); });
//
// A tween added to a sequence is played by it alone: its own delay becomes its place on the
// timeline, and global control by id or target no longer finds it. Content can be added until the
// sequence first plays.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<internal::TweenCore>& core) : TweenSettings<Sequence>(core) {}

    /// At the current end of the timeline.
    Sequence& Append(const TweenHandle& t);
    /// At the start, moving everything else later.
    Sequence& Prepend(const TweenHandle& t);
    /// At the start of the item last appended, joined or inserted.
    Sequence& Join(const TweenHandle& t);
    /// At a given time, seconds.
    Sequence& Insert(float atPosition, const TweenHandle& t);
    Sequence& AppendInterval(float interval);
    Sequence& PrependInterval(float interval);
    /// Callbacks fire when the playhead passes them.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    enum class Where { Append, Prepend, Join, Insert };
    void Add(const TweenHandle& t, Where where, float at);
    std::shared_ptr<internal::SequenceCore> Editable(const char* what) const;
};

}  // namespace engine::tween
