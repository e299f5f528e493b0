// What the sound pools hand out: the engine's sound player component. A pool asks IsPlaying() to
// know when a copy is free again.
#pragma once

#include "engine/audio/AudioSource.h"

namespace AFramework {

using SoundSource = engine::AudioSource;

}  // namespace AFramework
