// The sound switch: flips the stored "sound" setting and shows it.
#pragma once

#include "screens/ToggleButton.h"

class ButtonSound : public ToggleButton {
public:
    using ToggleButton::UpdateStatus;
    void UpdateStatus(bool isOn) override;
    void OnClicked() override;
    void UpdateStatus() override;
};
