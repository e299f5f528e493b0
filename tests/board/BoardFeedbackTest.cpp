#include "board/BoardFeedback.h"

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Scene.h"
#include "framework/AudioSystem.h"
#include "framework/FeedbackSettings.h"
#include "harness/HeadlessEngine.h"

namespace {

using AFramework::AudioSystem;
using engine::Audio;
using engine::GameObject;
using engine::HapticKind;
using engine::Haptics;

/// The board's feedback on the headless engine, with the framework connected to the player's
/// switches in a fresh store, as start-up connects them.
class BoardFeedbackTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        GameData::ConnectFeedbackSettings();
        RunFrame();
        Haptics::ResetCounts();
    }
    void TearDown() override
    {
        Audio::StopAll();
        BoardFeedback::SetCurrent(nullptr);
        AFramework::FeedbackSettings::isSoundOn = nullptr;
        AFramework::FeedbackSettings::isVibrateOn = nullptr;
        HeadlessEngineTest::TearDown();
    }
    GameObject* Holder() { return AudioSystem::instance.sfxGo.Get(); }
    int EffectCount() { return Holder() ? Holder()->transform().childCount() : 0; }
    GameObject* Effect(int i) { return Holder()->transform().GetChild(i)->gameObject(); }
};

TEST_F(BoardFeedbackTest, ReachesTheAudioSystemAndTheVibrationManagerAndObeysTheSettings)
{
    BoardFeedback::SetCurrent(nullptr);
    BoardFeedback& feedback = BoardFeedback::Current();
    AudioSystem::allMusic.clear();
    feedback.Init();
    EXPECT_NE(AudioSystem::Clip("Appear_01"), nullptr);
    feedback.PlayEffect("Appear_01", 0.45f);
    GameObject* loop = feedback.PlayEffectLoop("icon_drop_1", 1);
    ASSERT_NE(loop, nullptr);
    feedback.Haptic(BoardFeedback::HapticTypes::MediumImpact);
    feedback.Haptic(BoardFeedback::HapticTypes::LightImpact);
    RunFrame();
    EXPECT_EQ(EffectCount(), 2);
    EXPECT_EQ(Audio::PlayingCount(), 2);
    EXPECT_FLOAT_EQ(Effect(0)->GetComponent<engine::AudioSource>()->volume(), 0.45f);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Medium), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticKind::Light), 1);

    GameData::SetIsSound(false);
    GameData::SetIsViBrate(false);
    EXPECT_EQ(feedback.PlayEffectLoop("icon_drop_1", 1), nullptr) << "the board accepts no loop";
    feedback.Haptic(BoardFeedback::HapticTypes::MediumImpact);
    EXPECT_EQ(Haptics::PulseCount(), 2);
}

}  // namespace
