// A sound loaded into memory: 16-bit samples, interleaved by channel, and what the mixer needs to
// play them. Clips are shared and never change once loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;  ///< the asset name: the file name without its extension
    std::string path;  ///< where it was loaded from; empty for a clip made in memory
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  ///< interleaved

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Seconds.
    double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }

    /// Decodes a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, any channel
    /// count, plain or extensible header. Null, with the reason in `error`, for anything else.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string name, std::string* error = nullptr);
    /// A clip of silence `seconds` long (tests, placeholders the game never ships).
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds, int sampleRate = 44100);
    /// The clip as a canonical 16-bit WAV file.
    std::string ToWav() const;

    /// Whatever the device backend keeps for this clip (its converted copy); created on first
    /// play through a device.
    mutable std::shared_ptr<void> deviceData;
    mutable int deviceGeneration = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
