#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

std::uint32_t Read32(std::string_view b, size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t Read16(std::string_view b, size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

std::int16_t FromFloat(double v)
{
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

bool Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

struct Format {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

bool ReadFormat(std::string_view chunk, Format& f, std::string* error)
{
    if (chunk.size() < 16) return Fail(error, "the format chunk is too short");
    f.tag = Read16(chunk, 0);
    f.channels = Read16(chunk, 2);
    f.rate = static_cast<int>(Read32(chunk, 4));
    f.blockAlign = Read16(chunk, 12);
    f.bits = Read16(chunk, 14);
    if (f.tag == 0xFFFE) {  // extensible: the real format is the first two bytes of the subformat
        if (chunk.size() < 26) return Fail(error, "the extensible format chunk is too short");
        f.tag = Read16(chunk, 24);
    }
    if (f.tag != 1 && f.tag != 3) return Fail(error, "only PCM and float samples are supported (format " + std::to_string(f.tag) + ")");
    if (f.channels < 1 || f.channels > 8) return Fail(error, "unsupported channel count " + std::to_string(f.channels));
    if (f.rate < 1000 || f.rate > 384000) return Fail(error, "unsupported sample rate " + std::to_string(f.rate));
    bool intOk = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floatOk = f.tag == 3 && f.bits == 32;
    if (!intOk && !floatOk) return Fail(error, "unsupported sample size " + std::to_string(f.bits) + " bits");
    if (f.blockAlign != f.channels * f.bits / 8) return Fail(error, "the block size does not match the sample size");
    return true;
}

std::int16_t Sample(std::string_view d, size_t at, const Format& f)
{
    switch (f.bits) {
    case 8: return static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(d[at])) - 128) * 256);
    case 16: return static_cast<std::int16_t>(Read16(d, at));
    case 24: return static_cast<std::int16_t>(Read16(d, at + 1));  // the top two of three bytes
    default:
        if (f.tag == 3) {
            std::uint32_t bits = Read32(d, at);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return FromFloat(v);
        }
        return static_cast<std::int16_t>(static_cast<std::int32_t>(Read32(d, at)) >> 16);
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name, std::string* error)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        Fail(error, "not a RIFF/WAVE file");
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        size_t size = Read32(bytes, at + 4);
        size_t body = at + 8;
        size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size > available) {
                Fail(error, "the format chunk runs past the end of the file");
                return nullptr;
            }
            if (!ReadFormat(bytes.substr(body, size), format, error)) return nullptr;
            haveFormat = true;
        } else if (id == "data") {
            // A writer that never came back to fill in the size leaves it too large: take what is there.
            data = bytes.substr(body, std::min(size, available));
            haveData = true;
            if (haveFormat) break;
        }
        if (size > available) break;
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) {
        Fail(error, "no format chunk");
        return nullptr;
    }
    if (!haveData) {
        Fail(error, "no data chunk");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = format.rate;
    clip->channels = format.channels;
    const size_t bytesPerSample = static_cast<size_t>(format.bits / 8);
    const size_t count = data.size() / static_cast<size_t>(format.blockAlign) * static_cast<size_t>(format.channels);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) clip->samples[i] = Sample(data, i * bytesPerSample, format);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int sampleRate)
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate))), 0);
    return clip;
}

std::string AudioClip::ToWav() const
{
    std::string out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
