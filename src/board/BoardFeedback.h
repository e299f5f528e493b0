// Where the board's sounds and haptic pulses go. By default they reach the framework's audio
// system and vibration manager (which obey the player's settings); a test can install its own
// feedback to hear what the board asks for.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

class BoardFeedback {
public:
    enum class HapticTypes { LightImpact, MediumImpact };

    virtual ~BoardFeedback() = default;
    /// Loads the sound set; the board asks once, when it is created.
    virtual void Init();
    virtual void PlayEffect(std::string_view sound, float volume);
    /// A looping effect, or null when sound is off; the board destroys the object to stop it.
    virtual engine::GameObject* PlayEffectLoop(std::string_view sound, float volume);
    virtual void Haptic(HapticTypes type);

    /// The installed feedback; the framework's sound and vibration when none is.
    static BoardFeedback& Current();
    /// Installs feedback (null: back to the framework's). The caller keeps ownership.
    static void SetCurrent(BoardFeedback* feedback);
};
