#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;

void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

struct WavSpec {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    bool extensible = false;
    std::string before;  ///< chunks written before the format chunk

    WavSpec& Tag(std::uint16_t v) { tag = v; return *this; }
    WavSpec& Channels(std::uint16_t v) { channels = v; return *this; }
    WavSpec& Rate(std::uint32_t v) { rate = v; return *this; }
    WavSpec& Bits(std::uint16_t v) { bits = v; return *this; }
    WavSpec& Extensible() { extensible = true; return *this; }
    WavSpec& Before(std::string v) { before = std::move(v); return *this; }
};
WavSpec Wav() { return {}; }

std::string Chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() & 1) out.push_back('\0');
    return out;
}

std::string MakeWav(const WavSpec& s, const std::string& data)
{
    std::string fmt;
    Put16(fmt, s.extensible ? 0xFFFE : s.tag);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
    Put16(fmt, s.bits);
    if (s.extensible) {
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, 0);
        Put16(fmt, s.tag);
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE" + s.before + Chunk("fmt ", fmt) + Chunk("data", data);
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v & 0xFF));
    return out;
}

struct DecodeCase {
    const char* what;
    WavSpec format;
    std::string data;
    std::vector<std::int16_t> expected;
};

class WavDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecoding, SamplesBecomeSixteenBit)
{
    const DecodeCase& c = GetParam();
    std::string error;
    auto clip = AudioClip::FromWav(MakeWav(c.format, c.data), "clip", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels, c.format.channels);
    EXPECT_EQ(clip->sampleRate, static_cast<int>(c.format.rate));
    EXPECT_EQ(clip->samples, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecoding,
    ::testing::Values(
        DecodeCase{"16-bit", Wav(), Bytes({0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xFE, 0xFF}), {0, 32767, -32768, -2}},
        DecodeCase{"8-bit unsigned", Wav().Bits(8), Bytes({128, 255, 0}), {0, 127 * 256, -32768}},
        DecodeCase{"24-bit keeps the top bytes", Wav().Bits(24), Bytes({0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF}), {0x5634, -1}},
        DecodeCase{"32-bit integer", Wav().Bits(32), Bytes({0, 0, 0x00, 0x40, 0, 0, 0x00, 0xC0}), {0x4000, -0x4000}},
        DecodeCase{"32-bit float, clamped", Wav().Tag(3).Bits(32),
                   Bytes({0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF, 0, 0, 0x00, 0x40}),  // 0.5, -1, 2
                   {16384, -32767, 32767}},
        DecodeCase{"stereo stays interleaved", Wav().Channels(2), Bytes({1, 0, 2, 0, 3, 0, 4, 0}), {1, 2, 3, 4}},
        DecodeCase{"extensible header", Wav().Extensible(), Bytes({5, 0, 6, 0}), {5, 6}},
        DecodeCase{"odd-sized chunk before the format is skipped with its pad byte",
                   Wav().Before(Chunk("LIST", "abc")), Bytes({7, 0}), {7}},
        DecodeCase{"a trailing half sample is dropped", Wav(), Bytes({8, 0, 9}), {8}}),
    [](const auto& info) {
        std::string n;
        for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(WavDecodingErrors, BadFilesAreRefusedWithAReason)
{
    std::string good = MakeWav(Wav(), Bytes({0, 0}));
    struct Bad {
        std::string bytes;
        const char* reason;
    };
    std::vector<Bad> cases = {
        {"", "not a RIFF/WAVE"},
        {std::string("RIFF\x04\x00\x00\x00OGGS", 12), "not a RIFF/WAVE"},
        {MakeWav(Wav().Tag(2), Bytes({0, 0})), "only PCM and float"},
        {MakeWav(Wav().Bits(12), Bytes({0, 0})), "unsupported sample size"},
        {MakeWav(Wav().Tag(3).Bits(64), Bytes({0, 0})), "unsupported sample size"},
        {MakeWav(Wav().Channels(0), Bytes({0, 0})), "channel count"},
        {MakeWav(Wav().Rate(10), Bytes({0, 0})), "sample rate"},
        {good.substr(0, 12) + Chunk("data", Bytes({0, 0})), "no format chunk"},
        {good.substr(0, 12) + good.substr(12, 24), "no data chunk"},
        {good.substr(0, 30), "format chunk runs past"},
    };
    for (const Bad& b : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(b.bytes, "bad", &error), nullptr) << b.reason;
        EXPECT_NE(error.find(b.reason), std::string::npos) << "got: " << error;
    }
}

TEST(WavDecodingErrors, ADataSizeThatRunsPastTheEndTakesWhatIsThere)
{
    std::string wav = MakeWav(Wav(), Bytes({1, 0, 2, 0}));
    wav[40] = static_cast<char>(0xFF);  // the data chunk claims 255 bytes
    auto clip = AudioClip::FromWav(wav, "cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(AudioClipLength, FramesAndSecondsFollowRateAndChannels)
{
    auto clip = AudioClip::FromWav(MakeWav(Wav().Channels(2).Rate(8000), std::string(8000 * 2 * 2, '\0')), "s");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 8000);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    EXPECT_DOUBLE_EQ(AudioClip::Silent("q", 0.25)->length(), 0.25);
}

TEST(AudioClipLength, WritingAndReadingBackKeepsTheSamples)
{
    auto clip = AudioClip::FromWav(MakeWav(Wav().Channels(2).Rate(22050), Bytes({1, 0, 0xFF, 0xFF, 3, 0, 4, 0})), "w");
    ASSERT_NE(clip, nullptr);
    auto again = AudioClip::FromWav(clip->ToWav(), "w");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->samples, clip->samples);
    EXPECT_EQ(again->channels, 2);
    EXPECT_EQ(again->sampleRate, 22050);
}

}  // namespace
