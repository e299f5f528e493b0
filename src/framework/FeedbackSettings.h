// The player's sound and vibration switches as the framework's sound and haptics see them. The
// switches live in the progress store, a layer above the framework; start-up points these hooks at
// it (GameData::ConnectFeedbackSettings). A hook that is not set reads as on, the switches' own
// starting value.
#pragma once

#include <functional>

namespace AFramework {

class FeedbackSettings {
public:
    FeedbackSettings() = delete;

    /// Read at every play and every pulse, so a switch flipped mid-game counts from the next one.
    static std::function<bool()> isSoundOn;
    static std::function<bool()> isVibrateOn;

    static bool SoundOn();
    static bool VibrateOn();
};

}  // namespace AFramework
