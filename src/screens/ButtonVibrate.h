// The vibration switch: flips the stored "vibrate" setting, gives one light pulse when it has just
// been switched on, and shows it.
#pragma once

#include "screens/ToggleButton.h"

class ButtonVibrate : public ToggleButton {
public:
    using ToggleButton::UpdateStatus;
    void UpdateStatus(bool isOn) override;
    void OnClicked() override;
    void UpdateStatus() override;
};
