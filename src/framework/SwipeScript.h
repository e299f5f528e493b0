// Shows a panel when the player flicks a finger to the right: a quick, mostly horizontal swipe.
//
// Scene set-up: set `panel`.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace AFramework {

class SwipeScript : public engine::Component {
public:
    /// scene: what a swipe to the right shows.
    engine::GameObject* panel = nullptr;
    /// Pixels the finger must travel.
    float minSwipeDist = 50;
    /// Seconds (game time) the swipe may take at most.
    float maxSwipeTime = 0.1f;

    engine::Vec2 fingerStartPos;
    float fingerStartTime = 0;
    /// A touch is under way that may still be a swipe.
    bool isSwipe = false;

    void Update() override;
};

}  // namespace AFramework
