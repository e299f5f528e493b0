#include "engine/audio/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    SDL_Haptic* device = nullptr;
    int counts[2] = {0, 0};
};

State& S()
{
    static State s;
    return s;
}

const char* NameOf(HapticKind kind) { return kind == HapticKind::Light ? "light" : "medium"; }

}  // namespace

bool Haptics::OpenDevice()
{
    State& s = S();
    if (s.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info(Log::Format("Haptics: not available (", SDL_GetError(), ")"));
        return false;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            s.device = h;
            Log::Info(Log::Format("Haptics: pulses go to ", SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
            return true;
        }
        SDL_HapticClose(h);
    }
    Log::Info("Haptics: no device that can vibrate");
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return false;
}

void Haptics::CloseDevice()
{
    State& s = S();
    if (!s.device) return;
    SDL_HapticClose(s.device);
    s.device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool Haptics::HasDevice() { return S().device != nullptr; }

void Haptics::Pulse(HapticKind kind)
{
    State& s = S();
    ++s.counts[kind == HapticKind::Light ? 0 : 1];
    if (!s.device) {
        Log::Debug(Log::Format("Haptics: ", NameOf(kind), " pulse (no device)"));
        return;
    }
    // A light tap is short and soft; a medium one is felt as a clear knock.
    float strength = kind == HapticKind::Light ? 0.35f : 0.65f;
    Uint32 ms = kind == HapticKind::Light ? 20 : 40;
    if (SDL_HapticRumblePlay(s.device, strength, ms) != 0)
        Log::Debug(Log::Format("Haptics: the device refused a pulse (", SDL_GetError(), ")"));
}

int Haptics::PulseCount(HapticKind kind) { return S().counts[kind == HapticKind::Light ? 0 : 1]; }
int Haptics::PulseCount() { return S().counts[0] + S().counts[1]; }

void Haptics::ResetCounts()
{
    S().counts[0] = 0;
    S().counts[1] = 0;
}

}  // namespace engine
