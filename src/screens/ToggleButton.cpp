#include "screens/ToggleButton.h"

#include "engine/ui/Image.h"

void ToggleButton::UpdateStatus(bool isOn)
{
    if (status) status->sprite = isOn ? onSprite : offSprite;
}

void ToggleButton::OnClicked() {}

void ToggleButton::UpdateStatus() {}
