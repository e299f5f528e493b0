// The process's sound output: clips loaded by name, voices that play them once or in a loop.
//
// Two backends. With an opened device the voices go to SDL_mixer. Without one (headless runs,
// tests, CI, a machine with no sound card, SDL's dummy or disk driver) voices are silent but keep
// their time: a one-shot counts as playing for its clip's length on the engine's real-time clock
// (Time::unscaledTime, which a simulated clock drives), so everything that waits for a sound to end
// behaves the same with and without speakers. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioDeviceOptions {
    int frequency = 44100;
    int bufferFrames = 1024;
    /// Takes SDL's "dummy" and "disk" drivers as a device (they play nothing audible, and not on
    /// the engine's clock). Off: those drivers fall back to the silent backend.
    bool acceptVirtualDriver = false;
};

class Audio {
public:
    using VoiceId = std::uint32_t;  ///< 0 is never a voice

    /// Opens the sound device through SDL_mixer. False (logged at info level) when there is none;
    /// sounds then stay silent. Calling it again while open does nothing and answers true.
    static bool OpenDevice(const AudioDeviceOptions& options = {});
    /// Stops every voice that plays through the device and closes it; later voices are silent.
    static void CloseDevice();
    static bool HasDevice();

    /// A clip from a file (WAV), loaded once per path and kept for the run. Null, logged, when the
    /// file is missing or not a clip this engine reads.
    static AudioClipPtr LoadClip(const std::string& path, std::string_view name = {});
    /// Every clip of assets/<folder>/, named by file name without extension, sorted by name.
    /// Files that are not WAV are logged and left out.
    static std::vector<AudioClipPtr> LoadFolder(std::string_view folder = "sounds");
    /// Forgets the loaded clips (a clip still held elsewhere stays valid).
    static void ClearCache();

    /// Starts a voice; volume is clamped to [0, 1]. Returns 0 (logged at debug level) for no clip.
    static VoiceId Play(const AudioClipPtr& clip, float volume = 1.0f, bool loop = false);
    /// Whether the voice still sounds or waits to (a paused voice counts: it has not finished).
    /// False for 0, for a stopped voice and once a one-shot has run its length.
    static bool IsPlaying(VoiceId voice);
    static void Stop(VoiceId voice);
    static void SetVolume(VoiceId voice, float volume);
    static void Pause(VoiceId voice);
    static void Resume(VoiceId voice);
    /// Seconds played so far (wrapping for a loop); 0 for a voice that is not playing.
    static double Position(VoiceId voice);

    /// Holds every voice, current and future, until ResumeAll (the app went to the background).
    static void PauseAll();
    static void ResumeAll();
    static bool IsPausedAll();
    static void StopAll();
    /// Voices still playing.
    static int PlayingCount();
};

}  // namespace engine
