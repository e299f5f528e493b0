// A glint played on demand: the element shows, pops up at a random spot around its rest position,
// grows and shrinks away, then hides. Playing it again restarts it.
//
// Scene set-up: add it to the glint element; its anchored position and size when created are its
// rest position and full size. The in-level screen calls DoAnim().
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

class LightEffectNoLoop : public engine::Component {
public:
    /// The glint element: the object's own rectangle.
    engine::ui::RectTransform* _rect = nullptr;
    float randomRange = 50;
    float minSize = 0.5f;
    float maxSize = 1;
    /// Seconds: the growth takes a random part of it, the shrinking all of it (real time).
    float duration = 0.7f;
    float loopTime = 2;
    bool isAnim = false;
    float timeCounter = 10;
    engine::Vec2 originalPos;
    engine::Vec2 originalDeltaSize;

    void Awake() override;
    /// Scale 1, size 0, and the timing values drawn again.
    void Init();
    /// One glint: shows the element, and hides it once the glint is over.
    void DoAnim();

private:
    float _loopTime = 2;  // the scene's value, the base of each draw
};
