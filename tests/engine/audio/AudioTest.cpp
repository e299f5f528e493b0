#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "harness/HeadlessEngine.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioClipPtr;

/// Silent voices on the simulated clock: 60 frames a second, exactly.
class SilentAudio : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        RunFrame();  // the first frame has no length: start the clock before timing anything
        ASSERT_FALSE(Audio::HasDevice());
    }
    void TearDown() override
    {
        Audio::ResumeAll();
        Audio::StopAll();
        HeadlessEngineTest::TearDown();
    }
    AudioClipPtr half = AudioClip::Silent("half", 0.5);
};

TEST_F(SilentAudio, AOneShotPlaysForItsLengthOfEngineTime)
{
    Audio::VoiceId v = Audio::Play(half);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(Audio::IsPlaying(v));
    RunFor(0.45);
    EXPECT_TRUE(Audio::IsPlaying(v));
    EXPECT_NEAR(Audio::Position(v), 0.45, 1e-6);
    RunFor(0.1);
    EXPECT_FALSE(Audio::IsPlaying(v));
    EXPECT_EQ(Audio::Position(v), 0.0);
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

TEST_F(SilentAudio, ALoopPlaysUntilStopped)
{
    Audio::VoiceId v = Audio::Play(AudioClip::Silent("loop", 0.2), 1.0f, true);
    RunFor(0.9);
    EXPECT_TRUE(Audio::IsPlaying(v));
    EXPECT_NEAR(Audio::Position(v), 0.1, 1e-6) << "the position wraps round the clip";
    Audio::Stop(v);
    EXPECT_FALSE(Audio::IsPlaying(v));
    Audio::Stop(v);  // a second stop is harmless
}

TEST_F(SilentAudio, APausedVoiceKeepsItsPlaceUntilResumed)
{
    Audio::VoiceId v = Audio::Play(half);
    RunFor(0.2);
    Audio::Pause(v);
    RunFor(2.0);
    EXPECT_TRUE(Audio::IsPlaying(v)) << "paused part way: not finished";
    EXPECT_NEAR(Audio::Position(v), 0.2, 1e-6);
    Audio::Resume(v);
    RunFor(0.25);
    EXPECT_TRUE(Audio::IsPlaying(v));
    RunFor(0.1);
    EXPECT_FALSE(Audio::IsPlaying(v));
}

TEST_F(SilentAudio, PauseAllHoldsCurrentAndNewVoicesAndLeavesTheirOwnPausesAlone)
{
    Audio::VoiceId a = Audio::Play(half);
    Audio::VoiceId b = Audio::Play(half);
    RunFor(0.1);
    Audio::Pause(b);
    Audio::PauseAll();
    Audio::VoiceId c = Audio::Play(half);  // asked for while the app is away
    RunFor(3.0);
    EXPECT_TRUE(Audio::IsPausedAll());
    EXPECT_EQ(Audio::PlayingCount(), 3);
    EXPECT_NEAR(Audio::Position(c), 0.0, 1e-9);
    Audio::ResumeAll();
    RunFor(0.45);
    EXPECT_FALSE(Audio::IsPlaying(a)) << "0.1 s before the pause and 0.45 s after";
    EXPECT_TRUE(Audio::IsPlaying(b)) << "b was paused on its own and stays so";
    EXPECT_NEAR(Audio::Position(b), 0.1, 1e-6);
    EXPECT_TRUE(Audio::IsPlaying(c));
    RunFor(0.1);
    EXPECT_FALSE(Audio::IsPlaying(c));
}

TEST_F(SilentAudio, NothingToPlayAndUnknownVoicesAreHarmless)
{
    EXPECT_EQ(Audio::Play(nullptr), 0u);
    EXPECT_FALSE(Audio::IsPlaying(0));
    EXPECT_FALSE(Audio::IsPlaying(123456));
    Audio::Pause(123456);
    Audio::Resume(123456);
    Audio::SetVolume(123456, 0.5f);
    EXPECT_EQ(Audio::Position(123456), 0.0);
    EXPECT_FALSE(Audio::IsPlaying(Audio::Play(AudioClip::Silent("empty", 0.0)))) << "an empty clip is over at once";
}

TEST_F(SilentAudio, StopAllEndsEveryVoice)
{
    Audio::VoiceId a = Audio::Play(half);
    Audio::VoiceId b = Audio::Play(half, 0.3f, true);
    Audio::StopAll();
    EXPECT_FALSE(Audio::IsPlaying(a));
    EXPECT_FALSE(Audio::IsPlaying(b));
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

class ClipFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(assets.File("sounds"));
        Resources::SetRoot(assets.path());
    }
    void TearDown() override
    {
        Resources::SetRoot("");
        Audio::ClearCache();
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(assets.File("sounds/" + name), std::ios::binary) << bytes;
    }
    using Resources = engine::Resources;
    testing_support::TempDir assets;
};

TEST_F(ClipFolder, LoadsEveryWavByNameAndReportsTheRest)
{
    Write("Pop Sound.wav", AudioClip::Silent("x", 0.1)->ToWav());
    Write("Chime.WAV", AudioClip::Silent("x", 0.2)->ToWav());
    Write("broken.wav", "RIFF nonsense");
    Write("notes.txt", "not a sound");
    engine::LogCapture log;
    auto clips = Audio::LoadFolder("sounds");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "Chime");
    EXPECT_NEAR(clips[0]->length(), 0.2, 1e-9);
    EXPECT_EQ(clips[1]->name, "Pop Sound");
    EXPECT_TRUE(log.Contains("broken.wav: not a RIFF/WAVE", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("notes.txt is not a WAV clip", engine::LogLevel::Warning));

    auto again = Audio::LoadFolder("sounds");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].get(), clips[1].get()) << "a clip is read once";
}

TEST_F(ClipFolder, AMissingClipOrFolderIsLoggedAndGivesNothing)
{
    engine::LogCapture log;
    EXPECT_EQ(Audio::LoadClip(assets.File("sounds/none.wav")), nullptr);
    EXPECT_TRUE(log.Contains("cannot open clip", engine::LogLevel::Warning));
    EXPECT_TRUE(Audio::LoadFolder("no such folder").empty());
}

/// The mixer backend, opened on SDL's dummy driver (which plays into nothing).
class MixerAudio : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        _oldDriver = old ? old : "";
        _hadDriver = old != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override
    {
        Audio::CloseDevice();
        if (_hadDriver)
            setenv("SDL_AUDIODRIVER", _oldDriver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        HeadlessEngineTest::TearDown();
    }

private:
    std::string _oldDriver;
    bool _hadDriver = false;
};

TEST_F(MixerAudio, TheDummyDriverCountsAsNoDeviceUnlessAskedFor)
{
    engine::LogCapture log;
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_FALSE(Audio::HasDevice());
    EXPECT_TRUE(log.Contains("plays nothing"));
}

TEST_F(MixerAudio, VoicesPlayStopAndPauseThroughTheMixer)
{
    engine::AudioDeviceOptions o;
    o.acceptVirtualDriver = true;
    if (!Audio::OpenDevice(o)) GTEST_SKIP() << "SDL has no dummy audio driver here";
    ASSERT_TRUE(Audio::HasDevice());
    auto tone = std::make_shared<AudioClip>(*AudioClip::Silent("tone", 30.0));
    for (size_t i = 0; i < tone->samples.size(); ++i) tone->samples[i] = static_cast<std::int16_t>((i % 100) * 100);

    Audio::VoiceId a = Audio::Play(tone, 0.5f);
    Audio::VoiceId b = Audio::Play(tone, 1.0f, true);
    EXPECT_TRUE(Audio::IsPlaying(a));
    EXPECT_TRUE(Audio::IsPlaying(b));
    Audio::PauseAll();
    EXPECT_TRUE(Audio::IsPlaying(a)) << "held, not finished";
    Audio::ResumeAll();
    Audio::Stop(a);
    EXPECT_FALSE(Audio::IsPlaying(a));
    EXPECT_TRUE(Audio::IsPlaying(b));

    // Many voices at once: the mixer grows its channels rather than dropping sounds.
    std::vector<Audio::VoiceId> many;
    for (int i = 0; i < 40; ++i) many.push_back(Audio::Play(tone));
    for (Audio::VoiceId v : many) EXPECT_TRUE(Audio::IsPlaying(v));

    Audio::CloseDevice();
    EXPECT_FALSE(Audio::IsPlaying(b)) << "closing the device ends its voices";
    Audio::VoiceId c = Audio::Play(tone);
    EXPECT_TRUE(Audio::IsPlaying(c)) << "later voices are silent but still keep time";
    Audio::StopAll();
}

}  // namespace
