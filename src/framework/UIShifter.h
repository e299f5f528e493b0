// Moves elements at the top of a screen down, once at the first frame: far enough to clear a notch
// or status area when the screen has one, a little otherwise.
//
// Scene set-up: fill `uiNeedShift`.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace AFramework {

class UIShifter : public engine::Component {
public:
    /// Layout units moved down with a notch (the safe area is shorter than the screen), and without.
    static constexpr float NOTCH_SHIFT = 100;
    static constexpr float PLAIN_SHIFT = 20;

    /// scene: the rectangles to move down.
    std::vector<engine::ui::RectTransform*> uiNeedShift;

    void Start() override;
};

}  // namespace AFramework
