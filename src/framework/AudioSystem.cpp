#include "framework/AudioSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/FeedbackSettings.h"

namespace AFramework {
namespace {

/// On the holder: sounds hold while the app is in the background, as the platform's player does.
class SfxHolder : public engine::Component {
public:
    void OnApplicationPause(bool paused) override
    {
        if (paused)
            engine::Audio::PauseAll();
        else
            engine::Audio::ResumeAll();
    }
    void OnDestroy() override
    {
        // A scene change takes the holder; sounds must not stay held with nothing to resume them.
        engine::Audio::ResumeAll();
    }
};

}  // namespace

AudioSystem AudioSystem::instance;
std::map<std::string, engine::AudioClipPtr, std::less<>> AudioSystem::allMusic;

void AudioSystem::Init()
{
    allMusic.clear();
    for (engine::AudioClipPtr& clip : engine::Audio::LoadFolder("sounds")) allMusic[clip->name] = clip;
    if (allMusic.empty()) engine::Log::Warning("AudioSystem: the sound set is empty; effects stay silent");
    sfxGo = nullptr;
    sfxs.clear();
    Holder();
}

engine::GameObject* AudioSystem::Holder()
{
    if (engine::GameObject* go = sfxGo.Get()) return go;
    engine::Scene* scene = engine::Scene::ActivePtr();
    if (!scene) {
        engine::Log::Error("AudioSystem: no active scene to hold the effects");
        return nullptr;
    }
    engine::GameObject* go = scene->CreateGameObject("sfx");
    go->transform().SetPosition({0, 0, 0});
    go->AddComponent<SfxHolder>();
    sfxGo = go;
    return go;
}

engine::AudioClipPtr AudioSystem::Clip(std::string_view name)
{
    auto it = allMusic.find(name);
    return it == allMusic.end() ? nullptr : it->second;
}

engine::GameObject* AudioSystem::MakeEffect(std::string_view sound, float volume, bool loop)
{
    if (!FeedbackSettings::SoundOn()) return nullptr;
    // Sounds asked for before any board was made (the home screen's buttons) load the set here.
    if (allMusic.empty()) Init();
    engine::GameObject* holder = Holder();
    if (!holder) return nullptr;
    engine::AudioClipPtr clip = Clip(sound);
    if (!clip && std::find(_warned.begin(), _warned.end(), sound) == _warned.end()) {
        engine::Log::Warning(engine::Log::Format("AudioSystem: no sound named \"", sound, "\"; nothing plays"));
        _warned.emplace_back(sound);
    }
    engine::GameObject* go = holder->scene()->CreateGameObject(std::string(sound), holder);
    go->transform().SetPosition({0, 0, 0});
    auto* ctrl = go->AddComponent<sfxCtrl>();
    ctrl->sfx = clip;
    ctrl->volume = volume;
    ctrl->loop = loop;
    sfxs.emplace_back(go);
    return go;
}

void AudioSystem::playEffect(std::string_view sound, float volume) { MakeEffect(sound, volume, false); }

engine::GameObject* AudioSystem::playEffectLoop(std::string_view sound, float volume)
{
    return MakeEffect(sound, volume, true);
}

void AudioSystem::RemoveEffect(engine::GameObject* effect)
{
    std::erase_if(sfxs, [effect](const engine::WeakRef<engine::GameObject>& r) {
        engine::GameObject* g = r.Get();
        return !g || g == effect;
    });
}

void sfxCtrl::Start()
{
    if (!sfx) {
        AudioSystem::instance.RemoveEffect(gameObject());
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    AS = gameObject()->AddComponent<engine::AudioSource>();
    AS->playOnAwake = false;
    AS->clip = sfx;
    AS->SetVolume(volume);
    AS->loop = loop;
    AS->Play();
    // Twice the clip's length: the sound has surely ended, whatever the frame times.
    totalTime = static_cast<float>(sfx->length() * 2.0);
}

void sfxCtrl::Update()
{
    if (isPause || loop || !AS) return;
    curTime += engine::Time::Current().deltaTime;
    if (curTime >= totalTime) {
        AudioSystem::instance.RemoveEffect(gameObject());
        gameObject()->scene()->Destroy(gameObject());
    }
}

void sfxCtrl::OnDestroy()
{
    // A loop's owner destroys the object directly: forget it here too.
    AudioSystem::instance.RemoveEffect(gameObject());
}

}  // namespace AFramework
