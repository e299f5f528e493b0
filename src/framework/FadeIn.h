// Fades an image in each time its object is shown, from fully transparent.
//
// Scene set-up: add it to an inactive object, set `image`, `endValue` and `fadeInTime`, then
// activate (creation makes the image transparent; each enable fades it in).
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Graphic;
}

namespace AFramework {

class FadeIn : public engine::Component {
public:
    /// The graphic faded; the object's own when not set.
    engine::ui::Graphic* image = nullptr;
    /// The alpha reached.
    float endValue = 1;
    /// Seconds of the fade (game time).
    float fadeInTime = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ui::Graphic* Image();
    engine::tween::Tween _fade;
};

}  // namespace AFramework
