// Shrinks a scene's content on screens narrower than the 9:16 portrait it was laid out for, and
// lowers the main camera with it. Also tells tablets from phones.
//
// Scene set-up: put it on the root of the content to shrink; it acts when created.
#pragma once

#include "framework/MonoSingleton.h"

namespace AFramework {

class ScreenScale : public MonoSingleton<ScreenScale> {
public:
    /// Width over height of the portrait the scenes are laid out for (9:16).
    static constexpr float DESIGN_RATIO = 0.5625f;
    /// The main camera's height at the design ratio; it moves with the scale.
    static constexpr float CAMERA_HEIGHT = 0.55f;
    /// A longer side under this many pixels is never a tablet.
    static constexpr int TABLET_MIN_PIXELS = 800;
    /// Inches of screen diagonal from which a device counts as a tablet.
    static constexpr float TABLET_MIN_INCHES = 6.5f;

    /// The screen's ratio over the design ratio, at most 1 (1 until a ScreenScale is created).
    static inline float _ratioScale = 1;

    void Awake() override;
    /// Works out `_ratioScale` from the screen and scales this object by it when below 1.
    void InitScale();
    /// Whether the screen is a tablet's: the longer side has at least 800 pixels and the diagonal,
    /// from the pixels and the screen's dots per inch, is at least 6.5 inches.
    static bool IsTablet();
};

}  // namespace AFramework
