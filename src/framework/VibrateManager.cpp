#include "framework/VibrateManager.h"

#include "data/GameData.h"
#include "engine/audio/Haptics.h"

namespace AFramework {

void VibrateManager::Haptic(HapticTypes type)
{
    if (!GameData::GetIsVibrate()) return;
    engine::Haptics::Pulse(type == HapticTypes::LightImpact ? engine::HapticKind::Light : engine::HapticKind::Medium);
}

}  // namespace AFramework
