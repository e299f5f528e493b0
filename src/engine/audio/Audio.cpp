#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

struct Voice {
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool paused = false;       // paused by itself (PauseAll holds every voice besides)
    double played = 0;         // seconds played before the current run
    double runningSince = -1;  // clock time the current run began; negative while held
    int channel = -1;          // the mixer channel; -1 for a silent voice
};

struct State {
    std::map<Audio::VoiceId, Voice> voices;
    Audio::VoiceId next = 0;
    bool pausedAll = false;
    bool device = false;
    int generation = 0;  // grows with each opening of the device
    std::vector<Audio::VoiceId> channelOwner;
    std::map<std::string, AudioClipPtr, std::less<>> cache;
};

// Never destroyed: clips held by other statics may free their mixer copies at exit, after the
// destructors of this file's statics would have run.
State& S()
{
    static State* s = new State;
    return *s;
}

// Silent voices keep time on the frame loop's real-time clock, so a simulated clock drives them.
double Now() { return Time::Current().unscaledTime; }

bool Running(const Voice& v) { return !v.paused && !S().pausedAll; }

void Hold(Voice& v, double now)
{
    if (v.runningSince < 0) return;
    v.played += now - v.runningSince;
    v.runningSince = -1;
}

void Run(Voice& v, double now)
{
    if (v.runningSince < 0 && Running(v)) v.runningSince = now;
}

double Elapsed(const Voice& v) { return v.played + (v.runningSince >= 0 ? Now() - v.runningSince : 0.0); }

bool Finished(Audio::VoiceId id, const Voice& v)
{
    if (v.channel >= 0) {
        State& s = S();
        return !s.device || static_cast<size_t>(v.channel) >= s.channelOwner.size() ||
               s.channelOwner[static_cast<size_t>(v.channel)] != id || !Mix_Playing(v.channel);
    }
    return !v.loop && Elapsed(v) >= v.clip->length();
}

Voice* Find(Audio::VoiceId id)
{
    auto it = S().voices.find(id);
    if (it == S().voices.end()) return nullptr;
    if (Finished(id, it->second)) {
        S().voices.erase(it);
        return nullptr;
    }
    return &it->second;
}

void Prune()
{
    for (auto it = S().voices.begin(); it != S().voices.end();)
        it = Finished(it->first, it->second) ? S().voices.erase(it) : std::next(it);
}

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void FreeChunk(Mix_Chunk* chunk, int generation)
{
    if (S().device && S().generation == generation) {
        Mix_FreeChunk(chunk);  // also halts any channel still playing it
        return;
    }
    // The device it was made for is closed: nothing plays it, only its memory is left.
    if (chunk->allocated) SDL_free(chunk->abuf);
    SDL_free(chunk);
}

Mix_Chunk* ChunkFor(const AudioClip& clip)
{
    State& s = S();
    if (clip.deviceData && clip.deviceGeneration == s.generation) return static_cast<Mix_Chunk*>(clip.deviceData.get());
    // The mixer converts a WAV to the device's format as it loads it.
    std::string wav = clip.ToWav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warning(Log::Format("Audio: the mixer refused clip \"", clip.name, "\": ", Mix_GetError(), "; it stays silent"));
        return nullptr;
    }
    int generation = s.generation;
    clip.deviceData = std::shared_ptr<void>(chunk, [generation](void* c) { FreeChunk(static_cast<Mix_Chunk*>(c), generation); });
    clip.deviceGeneration = generation;
    return chunk;
}

int StartOnDevice(Audio::VoiceId id, const AudioClip& clip, float volume, bool loop)
{
    State& s = S();
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        int count = Mix_AllocateChannels(-1);
        if (count < 256) {
            Mix_AllocateChannels(count * 2);
            s.channelOwner.resize(static_cast<size_t>(count * 2), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        Log::Debug(Log::Format("Audio: no free channel for \"", clip.name, "\"; it plays silently"));
        return -1;
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (s.pausedAll) Mix_Pause(channel);
    if (static_cast<size_t>(channel) >= s.channelOwner.size()) s.channelOwner.resize(static_cast<size_t>(channel) + 1, 0);
    s.channelOwner[static_cast<size_t>(channel)] = id;
    return channel;
}

bool EndsWithWav(const std::string& path)
{
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav";
}

}  // namespace

bool Audio::OpenDevice(const AudioDeviceOptions& options)
{
    State& s = S();
    if (s.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(Log::Format("Audio: no sound device (", SDL_GetError(), "); sounds are silent"));
        return false;
    }
    const char* driverName = SDL_GetCurrentAudioDriver();
    std::string driver = driverName ? driverName : "";
    if (!options.acceptVirtualDriver && (driver == "dummy" || driver == "disk")) {
        Log::Info(Log::Format("Audio: the \"", driver, "\" driver plays nothing; sounds are silent"));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames) != 0) {
        Log::Info(Log::Format("Audio: the sound device did not open (", Mix_GetError(), "); sounds are silent"));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = Mix_AllocateChannels(32);
    s.channelOwner.assign(static_cast<size_t>(channels), 0);
    s.device = true;
    ++s.generation;
    if (s.pausedAll) Mix_Pause(-1);
    Log::Info(Log::Format("Audio: playing through the \"", driver, "\" driver"));
    return true;
}

void Audio::CloseDevice()
{
    State& s = S();
    if (!s.device) return;
    for (auto it = s.voices.begin(); it != s.voices.end();) it = it->second.channel >= 0 ? s.voices.erase(it) : std::next(it);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.device = false;
    s.channelOwner.clear();
}

bool Audio::HasDevice() { return S().device; }

AudioClipPtr Audio::LoadClip(const std::string& path, std::string_view name)
{
    State& s = S();
    if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning(Log::Format("Audio: cannot open clip ", path));
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string clipName(name);
    if (clipName.empty()) {
        size_t slash = path.find_last_of('/');
        clipName = path.substr(slash == std::string::npos ? 0 : slash + 1);
        if (size_t dot = clipName.find_last_of('.'); dot != std::string::npos && dot > 0) clipName.resize(dot);
    }
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioClip::FromWav(bytes, clipName, &error);
    if (!clip) {
        Log::Warning(Log::Format("Audio: cannot read clip ", path, ": ", error));
        return nullptr;
    }
    clip->path = path;
    s.cache.emplace(path, clip);
    return clip;
}

std::vector<AudioClipPtr> Audio::LoadFolder(std::string_view folder)
{
    std::vector<AudioClipPtr> clips;
    for (const Resources::Entry& e : Resources::ListFolder(folder)) {
        if (!EndsWithWav(e.path)) {
            Log::Warning(Log::Format("Audio: ", e.path, " is not a WAV clip; left out"));
            continue;
        }
        if (AudioClipPtr clip = LoadClip(e.path, e.name)) clips.push_back(std::move(clip));
    }
    return clips;
}

void Audio::ClearCache() { S().cache.clear(); }

Audio::VoiceId Audio::Play(const AudioClipPtr& clip, float volume, bool loop)
{
    if (!clip) {
        Log::Debug("Audio: no clip to play");
        return 0;
    }
    State& s = S();
    Prune();
    VoiceId id = ++s.next;
    if (id == 0) id = ++s.next;  // after wrapping round, skip the "no voice" value
    Voice v;
    v.clip = clip;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    Run(v, Now());
    if (s.device) v.channel = StartOnDevice(id, *clip, v.volume, loop);
    s.voices.emplace(id, std::move(v));
    return id;
}

bool Audio::IsPlaying(VoiceId voice) { return Find(voice) != nullptr; }

void Audio::Stop(VoiceId voice)
{
    State& s = S();
    auto it = s.voices.find(voice);
    if (it == s.voices.end()) return;
    int channel = it->second.channel;
    if (s.device && channel >= 0 && static_cast<size_t>(channel) < s.channelOwner.size() &&
        s.channelOwner[static_cast<size_t>(channel)] == voice) {
        Mix_HaltChannel(channel);
        s.channelOwner[static_cast<size_t>(channel)] = 0;
    }
    s.voices.erase(it);
}

void Audio::SetVolume(VoiceId voice, float volume)
{
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    if (v->channel >= 0) Mix_Volume(v->channel, MixerVolume(v->volume));
}

void Audio::Pause(VoiceId voice)
{
    Voice* v = Find(voice);
    if (!v || v->paused) return;
    Hold(*v, Now());
    v->paused = true;
    if (v->channel >= 0) Mix_Pause(v->channel);
}

void Audio::Resume(VoiceId voice)
{
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    Run(*v, Now());
    if (v->channel >= 0 && !S().pausedAll) Mix_Resume(v->channel);
}

double Audio::Position(VoiceId voice)
{
    Voice* v = Find(voice);
    if (!v) return 0;
    double t = Elapsed(*v);
    double length = v->clip->length();
    if (v->loop && length > 0) t = std::fmod(t, length);
    return std::min(t, length);
}

void Audio::PauseAll()
{
    State& s = S();
    if (s.pausedAll) return;
    Prune();
    double now = Now();
    for (auto& [id, v] : s.voices) Hold(v, now);
    s.pausedAll = true;
    if (s.device) Mix_Pause(-1);
}

void Audio::ResumeAll()
{
    State& s = S();
    if (!s.pausedAll) return;
    s.pausedAll = false;
    double now = Now();
    for (auto& [id, v] : s.voices) Run(v, now);
    if (s.device) {
        Mix_Resume(-1);
        for (auto& [id, v] : s.voices)
            if (v.paused && v.channel >= 0) Mix_Pause(v.channel);  // paused on their own: stay so
    }
}

bool Audio::IsPausedAll() { return S().pausedAll; }

void Audio::StopAll()
{
    State& s = S();
    if (s.device) Mix_HaltChannel(-1);
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), 0);
    s.voices.clear();
}

int Audio::PlayingCount()
{
    Prune();
    return static_cast<int>(S().voices.size());
}

}  // namespace engine
