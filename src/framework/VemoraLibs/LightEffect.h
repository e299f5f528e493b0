// The studio library's glint: every couple of seconds of real time the element pops up at a random
// spot up and to the right of its rest position and scales up and back down to nothing.
//
// Scene set-up: add it to the glint element; its anchored position at its first frame is its rest
// position.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace VemoraLibs {

class LightEffect : public engine::Component {
public:
    static constexpr engine::Vec3 vector3Zero{0, 0, 0};

    /// The glint element: the object's own rectangle.
    engine::ui::RectTransform* _rect = nullptr;
    /// Layout units up and to the right of the rest position a glint may appear at.
    float randomRange = 15;
    /// The glint's peak scale, drawn in [minSize, maxSize].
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
    /// The last glint's offset, as fractions of randomRange.
    engine::Vec2 temp;

    void Start() override;
    void Update() override;
    /// One glint now.
    void DoAnim();
};

}  // namespace VemoraLibs
