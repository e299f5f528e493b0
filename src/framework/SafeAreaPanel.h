// Fits a panel to the screen's safe area once, at its first frame, when a notch or rounded corners
// take part of the screen. (engine::ui::SafeArea does the same and follows later changes.)
//
// Scene set-up: `m_panel` is a child of a top-level canvas covering the window.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace AFramework {

class SafeAreaPanel : public engine::Component {
public:
    /// The panel to fit; its own rectangle when not set.
    engine::ui::RectTransform* m_panel = nullptr;
    /// The canvas above the panel, found at the first frame.
    engine::ui::Canvas* canvas = nullptr;

    void Start() override;
    /// Sets the panel's anchors to the safe area as fractions of the canvas, unless the canvas
    /// already has the safe area's size.
    void Apply();
};

}  // namespace AFramework
