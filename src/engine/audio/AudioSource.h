// A component that plays a clip, as a scene object's voice. Disabling or destroying the component
// (or its object) stops the sound.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    /// Copies the settings; the copy is silent until it plays.
    AudioSource(const AudioSource& o)
        : Cloneable(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), _volume(o._volume)
    {
    }

    AudioClipPtr clip;
    bool loop = false;
    /// Plays the clip each time the component becomes active and enabled: pooled sounds start as
    /// they are handed out.
    bool playOnAwake = true;

    float volume() const { return _volume; }
    /// Clamped to [0, 1]; a playing voice follows at once.
    void SetVolume(float v);

    /// Starts the clip from its beginning (again, if it was playing). Nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Whether the clip still sounds (or is paused part way). Virtual so that pools can be tested
    /// with sounds whose end a test decides.
    virtual bool IsPlaying() const;
    /// Seconds into the clip.
    double time() const;
    Audio::VoiceId voice() const { return _voice; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _volume = 1.0f;
    Audio::VoiceId _voice = 0;
};

}  // namespace engine
