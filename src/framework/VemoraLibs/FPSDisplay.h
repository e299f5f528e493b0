// The studio library's frame-rate overlay. The game does not show it: it takes itself off the
// object it is put on as soon as it is created. AFramework::FPSDisplay is the overlay in use.
#pragma once

#include "engine/core/Object.h"

namespace VemoraLibs {

class FPSDisplay : public engine::Component {
public:
    void Awake() override;
};

}  // namespace VemoraLibs
