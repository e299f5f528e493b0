// Where the board's fixed pieces stand: the camera over the play area, the floor, the drop chain.
#pragma once

#include "engine/core/Math.h"

namespace scenes {

struct BoardLayout {
    /// The camera looks straight down from this height; the pick's 20-unit ray reaches the floor
    /// in every corner of the view from here.
    static constexpr float CAMERA_HEIGHT = 16.0f;
    static constexpr float CAMERA_FOV = 66.0f;
    /// The drop chain rests above the top of the view until a level drops its pile.
    static constexpr engine::Vec3 CHAIN_REST{0, 11, 15};
    static constexpr int CHAIN_LINKS = 5;
    /// Where the chain's head is lowered to: just beyond the top edge of the view, its last link
    /// low over the floor, so the pile pours in from above the screen's top at about its resting
    /// size instead of falling from under the camera.
    static constexpr engine::Vec3 CHAIN_DROP{0, 7, 9.8f};
    static constexpr float CHAIN_LINK_RADIUS = 0.3f;
    static constexpr float CHAIN_LINK_MASS = 40.0f;
    /// Layer of the chain: it meets neither the pile nor the held objects.
    static constexpr int CHAIN_LAYER = 12;
    /// Play-area margins inside the view (the board's leftOffset/rightOffset and topOffset).
    static constexpr float SIDE_OFFSET = 0.3f;
    static constexpr float TOP_OFFSET = 2.2f;
    /// How high a settled pile reaches: the walls stand where a point this high meets the view's
    /// edges and the display's, so the pile's top shows clear of both.
    static constexpr float PILE_TOP_HEIGHT = 1.6f;
    /// Free space between the pile and the display, as a share of the screen's height.
    static constexpr float DISPLAY_MARGIN = 0.008f;
};

}  // namespace scenes
