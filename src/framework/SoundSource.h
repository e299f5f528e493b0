// What the sound pools need of a sound: whether it is still playing. The platform's sound player
// component implements it.
#pragma once

#include "engine/core/Object.h"

namespace AFramework {

class SoundSource : public engine::Component {
public:
    virtual bool isPlaying() const = 0;
};

}  // namespace AFramework
