// A twinkling glint: every couple of seconds of real time the element pops up at a random spot
// around its rest position, grows to a random fraction of its size and shrinks away again. It
// twinkles only while its screen's layer is shown.
//
// Scene set-up: add it to the glint element (a small sparkle image) and set `_canvas`; the
// element's anchored position and size at its first frame are its rest position and full size.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

class LightEffect : public engine::Component {
public:
    /// scene: the layer whose visibility gates the glints; the element's own layer when not set.
    engine::ui::Canvas* _canvas = nullptr;
    /// The glint element: the object's own rectangle.
    engine::ui::RectTransform* _rect = nullptr;
    /// Layout units around the rest position a glint may appear at.
    float randomRange = 50;
    /// The glint's peak size as a fraction of the full size, drawn in [minSize, maxSize].
    float minSize = 0.5f;
    float maxSize = 1;
    /// Seconds to grow, and then to shrink (real time).
    float duration = 0.7f;
    /// Seconds between glints, drawn once in [loopTime, 1.5 × loopTime] at the first frame.
    float loopTime = 2;
    bool isAnim = false;
    /// Real seconds since the last glint; drawn in [0, loopTime] at the first frame.
    float timeCounter = 10;
    engine::Vec2 originalPos;
    engine::Vec2 originalDeltaSize;

    void Start() override;
    void Update() override;
    /// One glint now.
    void DoAnim();

    /// A uniformly drawn point inside the unit circle.
    static engine::Vec2 RandomInsideUnitCircle();
};
