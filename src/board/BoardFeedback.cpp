#include "board/BoardFeedback.h"

#include "framework/AudioSystem.h"
#include "framework/VibrateManager.h"

namespace {
BoardFeedback g_default;
BoardFeedback* g_current = nullptr;
}  // namespace

void BoardFeedback::Init() { AFramework::AudioSystem::instance.Init(); }

void BoardFeedback::PlayEffect(std::string_view sound, float volume)
{
    AFramework::AudioSystem::instance.playEffect(sound, volume);
}

engine::GameObject* BoardFeedback::PlayEffectLoop(std::string_view sound, float volume)
{
    return AFramework::AudioSystem::instance.playEffectLoop(sound, volume);
}

void BoardFeedback::Haptic(HapticTypes type)
{
    if (AFramework::VibrateManager* v = AFramework::VibrateManager::instance())
        v->Haptic(type == HapticTypes::LightImpact ? AFramework::HapticTypes::LightImpact : AFramework::HapticTypes::MediumImpact);
}

BoardFeedback& BoardFeedback::Current() { return g_current ? *g_current : g_default; }

void BoardFeedback::SetCurrent(BoardFeedback* feedback) { g_current = feedback; }
