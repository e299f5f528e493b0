// Haptic feedback, obeying the player's vibration setting at each pulse.
#pragma once

#include "framework/SingletonMono.h"

namespace AFramework {

enum class HapticTypes { LightImpact, MediumImpact };

class VibrateManager : public SingletonMono<VibrateManager> {
public:
    /// One pulse of that kind when vibration is on; nothing otherwise.
    void Haptic(HapticTypes type);
};

}  // namespace AFramework
