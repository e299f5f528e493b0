#include "framework/VibrateManager.h"

#include "engine/audio/Haptics.h"
#include "framework/FeedbackSettings.h"

namespace AFramework {

void VibrateManager::Haptic(HapticTypes type)
{
    if (!FeedbackSettings::VibrateOn()) return;
    engine::Haptics::Pulse(type == HapticTypes::LightImpact ? engine::HapticKind::Light : engine::HapticKind::Medium);
}

}  // namespace AFramework
