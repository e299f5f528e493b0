#include "screens/ButtonSound.h"

#include "data/GameData.h"

void ButtonSound::UpdateStatus(bool isOn) { ToggleButton::UpdateStatus(isOn); }

void ButtonSound::OnClicked()
{
    GameData::SetIsSound(!GameData::GetIsSound());
    UpdateStatus(GameData::GetIsSound());
}

void ButtonSound::UpdateStatus() { UpdateStatus(GameData::GetIsSound()); }
