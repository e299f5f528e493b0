// Where the coin display sits: at the top edge on the home screen, and just below the in-level
// head-up display when popups that deal in coins open over a level, so it never covers the level
// caption and the clock.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CoinDisplayPlacement : public engine::Component {
public:
    /// Anchored positions of the display's rectangle (layout units from its anchor).
    engine::Vec2 atTop{0, -85};
    engine::Vec2 belowHud{0, -265};

    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place();
};
