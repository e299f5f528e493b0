// Fits an element to the screen's safe area (the part no notch or rounded corner covers), by
// anchors, and refits it whenever the window or the safe area changes. The element's parent
// should cover the whole window (a child of a top-level canvas).
#pragma once

#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace engine::ui {

class SafeArea : public Cloneable<SafeArea> {
public:
    /// Anchors covering `safe` as fractions of a `screenSize` area; the whole area (0,0)–(1,1)
    /// when the size is empty.
    static void AnchorsFor(const Screen::Rect& safe, Vec2 screenSize, Vec2& anchorMin, Vec2& anchorMax);
    /// Sets the element's anchors to the current safe area, with no offsets.
    void Apply();

    void Awake() override;
    void Start() override { Apply(); }
    void LateUpdate() override;

private:
    Screen::Rect _applied{0, 0, -1, -1};
    int _width = -1, _height = -1;
};

}  // namespace engine::ui
