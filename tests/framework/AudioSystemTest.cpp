#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/AudioPooling.h"
#include "framework/AudioSystem.h"
#include "framework/ButtonTapSound.h"
#include "framework/FeedbackSettings.h"
#include "framework/VibrateManager.h"
#include "harness/HeadlessEngine.h"

namespace {

using AFramework::AudioSystem;
using AFramework::sfxCtrl;
using engine::Audio;
using engine::GameObject;
using engine::HapticKind;
using engine::Haptics;

/// The framework's sound on the headless engine: silent voices that keep time on the simulated
/// clock, and the player's two switches as the test sets them.
class AudioSystemTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        AFramework::FeedbackSettings::isSoundOn = [this] { return soundOn; };
        AFramework::FeedbackSettings::isVibrateOn = [this] { return vibrateOn; };
        RunFrame();  // the first frame has no length: start the clock before timing anything
        AudioSystem::instance.Init();
        Haptics::ResetCounts();
    }
    void TearDown() override
    {
        Audio::StopAll();
        AFramework::FeedbackSettings::isSoundOn = nullptr;
        AFramework::FeedbackSettings::isVibrateOn = nullptr;
        HeadlessEngineTest::TearDown();
    }

    void SetSound(bool on) { soundOn = on; }
    void SetVibrate(bool on) { vibrateOn = on; }
    bool soundOn = true;
    bool vibrateOn = true;

    GameObject* Holder() { return AudioSystem::instance.sfxGo.Get(); }
    int EffectCount() { return Holder() ? Holder()->transform().childCount() : 0; }
    GameObject* Effect(int i) { return Holder()->transform().GetChild(i)->gameObject(); }
    int LiveEffects()
    {
        int n = 0;
        for (auto& r : AudioSystem::instance.sfxs) n += r.Get() != nullptr;
        return n;
    }
    /// A clip of exactly `seconds`, added to the sound set under `name`.
    void AddClip(const std::string& name, double seconds)
    {
        AudioSystem::allMusic[name] = engine::AudioClip::Silent(name, seconds);
    }
};

TEST_F(AudioSystemTest, EveryClipTheGamePlaysIsInTheSoundSetShortAndUnclipped)
{
    const char* names[] = {
        "Pop Sound",      "Appear_01",        "icon_drop_1",     "Clock",          "ClockEnd",
        "activate_bonus", "Game Efx Lightning", "Game Efx Time", "Put",            "Counter_one_shot",
        "Win Orchestral", "Lose Orchestral",  "GameOver",        "Update Cut",     "Button2",
        "ui_decline",     "Coin Fountain",    "Sound -004",      "Sound -008",     "Sound -009",
        "Achievement 2",  "Decide",           "Button Click",    "Pick Coin 3",
    };
    const int limit = static_cast<int>(32767 * 0.891251);  // -1 dBFS
    for (const char* name : names) {
        engine::AudioClipPtr clip = AudioSystem::Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_EQ(clip->sampleRate, 44100) << name;
        EXPECT_GT(clip->length(), 0.03) << name;
        EXPECT_LT(clip->length(), 3.5) << name;
        int peak = 0;
        for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LE(peak, limit) << name << " peaks above -1 dBFS";
        EXPECT_GT(peak, limit / 8) << name << " is too quiet to hear";
    }
    // The quiet ones are the ones heard all the time; the win is the fullest.
    auto peakOf = [](const char* name) {
        int p = 0;
        for (std::int16_t s : AudioSystem::Clip(name)->samples) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    };
    for (const char* frequent : {"Pop Sound", "Put", "Clock", "Button2"})
        EXPECT_LT(peakOf(frequent), peakOf("Win Orchestral") / 2) << frequent;
}

TEST_F(AudioSystemTest, AOneShotEffectLivesTwiceItsClipsLengthUnderTheHolder)
{
    AddClip("Test 1.2", 1.2);
    AudioSystem::instance.playEffect("Test 1.2", 0.5f);
    ASSERT_NE(Holder(), nullptr);
    EXPECT_EQ(Holder()->name(), "sfx");
    ASSERT_EQ(EffectCount(), 1);
    engine::WeakRef<GameObject> effect = Effect(0);
    EXPECT_EQ(effect->transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(LiveEffects(), 1);

    RunFrame();  // the effect starts its voice
    engine::WeakRef<engine::AudioSource> source = effect->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(effect->GetComponent<sfxCtrl>()->totalTime, 2.4f);

    RunFor(1.25);
    ASSERT_TRUE(effect) << "its object waits for twice the length";
    EXPECT_FALSE(source->IsPlaying()) << "the clip has ended";
    RunFor(2.3 - 1.25);
    EXPECT_TRUE(effect);
    RunFor(0.15);
    EXPECT_FALSE(effect);
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_TRUE(AudioSystem::instance.sfxs.empty());
}

TEST_F(AudioSystemTest, WithSoundOffNothingIsMadeAndALoopIsNone)
{
    SetSound(false);
    AudioSystem::instance.playEffect("Pop Sound", 1);
    EXPECT_EQ(AudioSystem::instance.playEffectLoop("icon_drop_1", 1), nullptr);
    RunFrame();
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_TRUE(AudioSystem::instance.sfxs.empty());
    EXPECT_EQ(Audio::PlayingCount(), 0);

    SetSound(true);
    AudioSystem::instance.playEffect("Pop Sound", 1);
    RunFrame();
    EXPECT_EQ(Audio::PlayingCount(), 1) << "the setting is read at each play";
}

TEST_F(AudioSystemTest, ALoopPlaysUntilItsOwnerDestroysIt)
{
    engine::WeakRef<GameObject> loop = AudioSystem::instance.playEffectLoop("icon_drop_1", 1);
    ASSERT_TRUE(loop);
    double length = AudioSystem::Clip("icon_drop_1")->length();
    RunFor(length * 5);
    ASSERT_TRUE(loop);
    auto* source = loop->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    engine::Audio::VoiceId voice = source->voice();

    scene().Destroy(loop.Get());
    RunFrame();
    EXPECT_FALSE(Audio::IsPlaying(voice));
    EXPECT_EQ(Audio::PlayingCount(), 0);
    EXPECT_EQ(LiveEffects(), 0);
    EXPECT_TRUE(AudioSystem::instance.sfxs.empty()) << "a destroyed loop is forgotten too";
}

TEST_F(AudioSystemTest, SwitchingSoundOffLetsPlayingEffectsRunOut)
{
    AddClip("Test 1.0", 1.0);
    AudioSystem::instance.playEffect("Test 1.0", 1);
    RunFrame();
    engine::AudioSource* source = Effect(0)->GetComponent<engine::AudioSource>();
    SetSound(false);
    RunFor(0.5);
    EXPECT_TRUE(source->IsPlaying());
    AudioSystem::instance.playEffect("Test 1.0", 1);
    EXPECT_EQ(EffectCount(), 1) << "a later play makes nothing";
}

TEST_F(AudioSystemTest, AnUnknownNameIsReportedOnceAndItsEffectRemovesItself)
{
    engine::LogCapture log;
    AudioSystem::instance.playEffect("No Such Sound", 1);
    AudioSystem::instance.playEffect("No Such Sound", 1);
    EXPECT_EQ(log.Count("no sound named \"No Such Sound\""), 1);
    RunFrames(2);
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_TRUE(AudioSystem::instance.sfxs.empty());
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

TEST_F(AudioSystemTest, PlaysBeforeAnyInitLoadTheSetAndALostHolderIsMadeAgain)
{
    AudioSystem::allMusic.clear();
    scene().Destroy(Holder());
    RunFrame();
    ASSERT_EQ(Holder(), nullptr);
    AudioSystem::instance.playEffect("Put", 1);
    ASSERT_NE(Holder(), nullptr);
    EXPECT_FALSE(AudioSystem::allMusic.empty());
    RunFrame();
    EXPECT_EQ(Audio::PlayingCount(), 1);
}

TEST_F(AudioSystemTest, SoundsHoldWhileTheAppIsInTheBackground)
{
    AudioSystem::instance.playEffect("Win Orchestral", 1);
    RunFrame();
    engine::AudioSource* source = Effect(0)->GetComponent<engine::AudioSource>();
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(Audio::IsPausedAll());
    double at = source->time();
    RunFor(1.0);
    EXPECT_DOUBLE_EQ(source->time(), at);
    engine->SetApplicationPaused(false);
    EXPECT_FALSE(Audio::IsPausedAll());
    RunFor(0.1);
    EXPECT_GT(source->time(), at);
}

TEST_F(AudioSystemTest, VibrationFollowsTheSettingAtEachPulse)
{
    auto* vibrate = AFramework::VibrateManager::instance();
    ASSERT_NE(vibrate, nullptr);
    SetVibrate(false);
    vibrate->Haptic(AFramework::HapticTypes::LightImpact);
    vibrate->Haptic(AFramework::HapticTypes::MediumImpact);
    EXPECT_EQ(Haptics::PulseCount(), 0);

    // Switching vibration on answers with a pulse, which must come after the setting is on.
    SetVibrate(true);
    vibrate->Haptic(AFramework::HapticTypes::LightImpact);
    vibrate->Haptic(AFramework::HapticTypes::MediumImpact);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Light), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Medium), 1);
}

class ButtonTapSoundTest : public AudioSystemTest {
protected:
    void SetUp() override
    {
        AudioSystemTest::SetUp();
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        GameObject* canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        auto* rt = scene().CreateGameObject("Button", canvas)->AddComponent<engine::ui::RectTransform>();
        rt->Stretch();
        rt->gameObject()->AddComponent<engine::ui::Image>();
        button = rt->gameObject()->AddComponent<engine::ui::Button>();
        tap = rt->gameObject()->AddComponent<AFramework::ButtonTapSound>();
    }
    int ButtonSounds()
    {
        int n = 0;
        for (auto& r : AudioSystem::instance.sfxs)
            if (r.Get() && r.Get()->name() == "Button2") ++n;
        return n;
    }
    void Tap()
    {
        pointer->Tap({270, 480});
        RunFrames(3);
    }
    engine::ui::Button* button = nullptr;
    AFramework::ButtonTapSound* tap = nullptr;
};

TEST_F(ButtonTapSoundTest, ATapPlaysTheButtonSoundAndALightPulse)
{
    Tap();
    EXPECT_EQ(ButtonSounds(), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Light), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Medium), 0);
    RunFor(1.0);
    ASSERT_EQ(ButtonSounds(), 0) << "the effect has removed itself";
    button->interactable = false;
    Tap();
    EXPECT_EQ(ButtonSounds(), 1) << "any press gives the tap";
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Light), 2);
}

TEST_F(ButtonTapSoundTest, SettingsAndSwitchesDecideWhatATapGives)
{
    struct Case {
        bool sound, vibrate, playSound, vibrateSwitch;
        int sounds, pulses;
    };
    const Case cases[] = {
        {true, true, true, true, 1, 1},   {false, true, true, true, 0, 1}, {true, false, true, true, 1, 0},
        {true, true, false, true, 0, 1},  {true, true, true, false, 1, 0}, {false, false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SetSound(c.sound);
        SetVibrate(c.vibrate);
        tap->playSoundByDefault = c.playSound;
        tap->vibrateByDefault = c.vibrateSwitch;
        int soundsBefore = ButtonSounds();
        Haptics::ResetCounts();
        tap->OnPointerDown();
        EXPECT_EQ(ButtonSounds() - soundsBefore, c.sounds) << c.sound << c.vibrate << c.playSound << c.vibrateSwitch;
        EXPECT_EQ(Haptics::PulseCount(HapticKind::Light), c.pulses) << c.sound << c.vibrate << c.playSound << c.vibrateSwitch;
    }
}

TEST_F(AudioSystemTest, PooledSoundsAreTakenBackOnceTheirClipHasEnded)
{
    GameObject* prefab = scene().CreateGameObject("Click");
    prefab->SetActive(false);
    auto* source = prefab->AddComponent<engine::AudioSource>();
    source->clip = AudioSystem::Clip("Button Click");
    AFramework::AudioPooling pool(source);
    AFramework::SoundSource* a = pool.Spawn();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsPlaying()) << "handed out and shown: it plays";
    RunFrame();
    EXPECT_NE(pool.Spawn(), a) << "still playing: a second copy is made";
    RunFor(source->clip->length() + 0.05);
    AFramework::SoundSource* again = pool.Spawn();
    EXPECT_TRUE(again == a || pool.IdleCount() == 1) << "an ended sound is reused";
    EXPECT_TRUE(again->IsPlaying());
}

}  // namespace
