// Clips what lies under an element to its rectangle, for drawing and for touches alike: the
// viewport of a scroll view, so rows scrolled out of sight can neither be seen nor pressed.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

namespace engine::ui {

class RectMask : public Cloneable<RectMask> {
public:
    /// The screen-pixel clip of `obj`: the intersection of the enabled masks at and above it.
    /// False when no mask applies (nothing is clipped).
    static bool ClipRectFor(const GameObject* obj, Rect& clip);
};

}  // namespace engine::ui
