// A picture on a canvas: a sprite (looked up by name when drawn; empty draws a plain rectangle of
// the colour), tinted by its colour, whole, nine-sliced or partly filled (bars, radial timers).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where the fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, any of
    /// the four for radial fills (the angle it starts from).
    enum class FillOrigin { Left, Right, Bottom, Top };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  ///< radial fills only
    bool preserveAspect = false;

    /// The filled fraction for Type::Filled, in [0, 1].
    float fillAmount() const { return _fillAmount; }
    /// Clamped to [0, 1]; NaN gives 0 with a warning.
    void SetFillAmount(float f);

private:
    float _fillAmount = 1;
};

}  // namespace engine::ui
