// An on/off button's look: its image shows one picture for on and another for off. The sound and
// vibration buttons of the pause and settings popups are kinds of it that read and flip their
// stored setting, so a change made in one popup shows in the other.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

class ToggleButton : public engine::Component {
public:
    /// scene: the image that shows the state, and the pictures (sprite names) for on and off.
    engine::ui::Image* status = nullptr;
    std::string onSprite;
    std::string offSprite;

    // In the order the kinds override them.
    /// Shows the on or the off picture.
    virtual void UpdateStatus(bool isOn);
    /// Flips the setting the button stands for: nothing for a plain toggle.
    virtual void OnClicked();
    /// Shows the stored state: nothing for a plain toggle.
    virtual void UpdateStatus();
};
