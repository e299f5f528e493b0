// Short vibration pulses. A real haptic device is used when SDL offers one (a rumble-capable
// controller, a phone's vibrator); without one a pulse is only counted and logged at debug level,
// so headless runs and tests can still see what was asked for. Main thread only.
#pragma once

namespace engine {

enum class HapticKind { Light, Medium };

class Haptics {
public:
    /// Looks for a haptic device through SDL and opens the first that can rumble. False when there
    /// is none; pulses then do nothing visible. Calling it again while open answers true.
    static bool OpenDevice();
    static void CloseDevice();
    static bool HasDevice();

    /// One pulse of that kind.
    static void Pulse(HapticKind kind);
    /// Pulses asked for since the last reset, with or without a device.
    static int PulseCount(HapticKind kind);
    static int PulseCount();
    static void ResetCounts();
};

}  // namespace engine
