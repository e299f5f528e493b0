// The device's display density over the platform's baseline. Every screen the game runs on is laid
// out in the canvas's own units, so the game treats every device as the baseline.
#pragma once

namespace AFramework {

class DeviceDisplay {
public:
    DeviceDisplay() = delete;
    static constexpr float scaleFactor = 1;
};

}  // namespace AFramework
