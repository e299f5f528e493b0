// A diagnostic overlay: the smoothed frame rate in white at the top left of the screen, on a layer
// above everything else. Put it on a top-level object; it makes its own layer under it.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

namespace AFramework {

class FPSDisplay : public engine::Component {
public:
    /// The overlay's layer: above every screen and popup.
    static constexpr int SORTING_ORDER = 30000;

    /// Real seconds per frame, smoothed: each frame moves it a tenth of the way to the last one.
    float deltaTime = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// What the overlay shows for a smoothed frame time: three blank lines, then "(60 fps)".
    static std::string Label(float smoothedDeltaTime);
    engine::ui::Text* text() const { return _text.Get(); }

private:
    engine::WeakRef<engine::GameObject> _layer;
    engine::WeakRef<engine::ui::Canvas> _canvas;
    engine::WeakRef<engine::ui::Text> _text;
};

}  // namespace AFramework
