#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "harness/HeadlessEngine.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

class AudioSources : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        RunFrame();  // the first frame has no length: start the clock before timing anything
    }
    void TearDown() override
    {
        Audio::StopAll();
        HeadlessEngineTest::TearDown();
    }
    /// An inactive object holding a source of `clip`, as a pool's template is kept.
    AudioSource* Template(double seconds, bool playOnAwake = true)
    {
        GameObject* go = scene().CreateGameObject("voice");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = AudioClip::Silent("c", seconds);
        s->playOnAwake = playOnAwake;
        return s;
    }
};

TEST_F(AudioSources, ASourceThatPlaysOnAwakeStartsEachTimeItIsShown)
{
    AudioSource* s = Template(0.3);
    EXPECT_FALSE(s->IsPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    RunFor(0.35);
    EXPECT_FALSE(s->IsPlaying());
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying()) << "shown again: played again";
}

TEST_F(AudioSources, HidingOrDestroyingTheObjectStopsTheSound)
{
    AudioSource* s = Template(5.0);
    s->loop = true;
    s->gameObject()->SetActive(true);
    Audio::VoiceId v = s->voice();
    ASSERT_TRUE(Audio::IsPlaying(v));
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(Audio::IsPlaying(v));

    s->gameObject()->SetActive(true);
    v = s->voice();
    ASSERT_TRUE(Audio::IsPlaying(v));
    scene().Destroy(s->gameObject());
    RunFrame();
    EXPECT_FALSE(Audio::IsPlaying(v));
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

TEST_F(AudioSources, PlayRestartsPauseHoldsAndVolumeIsClamped)
{
    AudioSource* s = Template(1.0, false);
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->IsPlaying()) << "no play on awake";
    s->Play();
    RunFor(0.5);
    s->Pause();
    RunFor(1.0);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    s->UnPause();
    s->Play();
    EXPECT_NEAR(s->time(), 0.0, 1e-9) << "Play starts over";
    s->SetVolume(3.0f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_EQ(s->volume(), 0.0f);
    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "no clip, no sound";
}

TEST_F(AudioSources, ACopyTakesTheSettingsAndPlaysOnItsOwn)
{
    AudioSource* s = Template(1.0);
    s->SetVolume(0.25f);
    s->loop = true;
    s->gameObject()->SetActive(true);
    GameObject* copy = scene().Instantiate(*s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, s->clip);
    EXPECT_EQ(c->volume(), 0.25f);
    EXPECT_TRUE(c->loop);
    EXPECT_TRUE(c->IsPlaying()) << "the copy is shown, so it plays on awake";
    EXPECT_NE(c->voice(), s->voice());
    s->Stop();
    EXPECT_TRUE(c->IsPlaying());
}

}  // namespace
