#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioSource::SetVolume(float v)
{
    _volume = std::clamp(v, 0.0f, 1.0f);
    Audio::SetVolume(_voice, _volume);
}

void AudioSource::Play()
{
    Stop();
    if (clip) _voice = Audio::Play(clip, _volume, loop);
}

void AudioSource::Stop()
{
    if (_voice) Audio::Stop(_voice);
    _voice = 0;
}

void AudioSource::Pause() { Audio::Pause(_voice); }
void AudioSource::UnPause() { Audio::Resume(_voice); }

bool AudioSource::IsPlaying() const { return _voice != 0 && Audio::IsPlaying(_voice); }

double AudioSource::time() const { return Audio::Position(_voice); }

void AudioSource::OnEnable()
{
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
