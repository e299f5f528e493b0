#include "screens/ButtonVibrate.h"

#include "data/GameData.h"
#include "framework/VibrateManager.h"

void ButtonVibrate::UpdateStatus(bool isOn) { ToggleButton::UpdateStatus(isOn); }

void ButtonVibrate::OnClicked()
{
    const bool on = !GameData::GetIsVibrate();
    GameData::SetIsViBrate(on);
    // The pulse shows the player what they switched on.
    if (on) AFramework::VibrateManager::instance()->Haptic(AFramework::HapticTypes::LightImpact);
    UpdateStatus(on);
}

void ButtonVibrate::UpdateStatus() { UpdateStatus(GameData::GetIsVibrate()); }
