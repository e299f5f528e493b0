// A shine that sweeps once over an element, such as the glint across the coin icon after coins
// land: the shine's own graphic (a soft glow) travels from `from` to `to` while it fades in and
// back out, and is invisible the rest of the time.
//
// Scene set-up: put it on the shine element (a child of the element it shines over, drawn above
// it, with touches off) beside its graphic.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace AFramework {

class UIShiny : public engine::Cloneable<UIShiny> {
public:
    UIShiny() = default;
    /// Settings only: a copy has no sweep running.
    UIShiny(const UIShiny& o) : Cloneable(o), from(o.from), to(o.to), peakAlpha(o.peakAlpha) {}

    /// Anchored positions where the sweep starts and ends.
    engine::Vec2 from{-60, -60};
    engine::Vec2 to{60, 60};
    /// The shine's alpha half way through.
    float peakAlpha = 0.85f;

    void Awake() override;
    /// One sweep over `duration` seconds of game time; a sweep still running starts over.
    void Play(float duration);
    bool IsPlaying() const;

private:
    engine::tween::Sequence _sweep;
};

}  // namespace AFramework
