// The game's sound effects, played by name. Each play makes one small effect object under the
// "sfx" holder; a one-shot removes itself once its clip has had time to finish (twice its length),
// a loop lives until its owner destroys it. The player's sound setting is read at each play, so
// switching sound off silences later plays and lets those already sounding run out.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace AFramework {

class AudioSystem {
public:
    /// The one instance.
    static AudioSystem instance;
    /// Every clip of the sound set, by asset name.
    static std::map<std::string, engine::AudioClipPtr, std::less<>> allMusic;

    /// Parent of every effect object; at the origin.
    engine::WeakRef<engine::GameObject> sfxGo;
    /// The effect objects made so far that have not removed themselves.
    std::vector<engine::WeakRef<engine::GameObject>> sfxs;

    /// Loads the sound set (assets/sounds) and makes the holder in the active scene.
    void Init();
    /// Plays a clip once; nothing when sound is off.
    void playEffect(std::string_view sound, float volume);
    /// Plays a clip in a loop and returns its effect object, which the owner destroys to stop it.
    /// Null when sound is off.
    engine::GameObject* playEffectLoop(std::string_view sound, float volume);
    /// Forgets an effect object.
    void RemoveEffect(engine::GameObject* effect);

    /// The clip of that name, or null.
    static engine::AudioClipPtr Clip(std::string_view name);

private:
    engine::GameObject* MakeEffect(std::string_view sound, float volume, bool loop);
    engine::GameObject* Holder();
    std::vector<std::string> _warned;  // unknown names already reported
};

/// One playing effect.
class sfxCtrl : public engine::Component {
public:
    engine::AudioClipPtr sfx;
    float totalTime = 0;  ///< seconds the effect object lives
    float curTime = 0;    ///< seconds lived
    bool isPause = false;
    engine::AudioSource* AS = nullptr;
    float volume = 1;
    bool loop = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace AFramework
