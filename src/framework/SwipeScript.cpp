#include "framework/SwipeScript.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace AFramework {

void SwipeScript::Update()
{
    // One pointer, and it has no cancelled state: a press always ends in a release.
    const engine::Input& in = engine::Input::Current();
    const float now = static_cast<float>(engine::Time::Current().time);
    if (in.PointerDown()) {
        isSwipe = true;
        fingerStartTime = now;
        fingerStartPos = in.PointerPosition();
    }
    if (!in.PointerUp() || !isSwipe) return;
    isSwipe = false;
    const float gestureTime = now - fingerStartTime;
    const engine::Vec2 direction = in.PointerPosition() - fingerStartPos;
    if (gestureTime >= maxSwipeTime || direction.Length() <= minSwipeDist) return;
    // Mostly horizontal and to the right.
    if (std::fabs(direction.x) > std::fabs(direction.y) && direction.x > 0 && panel) panel->SetActive(true);
}

}  // namespace AFramework
