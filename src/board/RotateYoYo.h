// A wobble for labels: a quick swing to each side that dies down, then a second of rest, for ever,
// the first half a second after the label is first shown.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

class RotateYoYo : public engine::Component {
public:
    /// Seconds before the first wobble.
    static constexpr float START_DELAY = 0.5f;
    /// Seconds of rest after each wobble.
    static constexpr float REST = 1.0f;
    /// One wobble: to −28° in 0.125 s, then seven more swings of 0.25 s each.
    static constexpr float WOBBLE_SECONDS = 0.125f + 7 * 0.25f;

    engine::tween::Sequence labelSequence;

    void Start() override;
};
