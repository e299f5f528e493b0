#include "framework/VemoraLibs/FPSDisplay.h"

#include "engine/core/Scene.h"

namespace VemoraLibs {

void FPSDisplay::Awake() { gameObject()->scene()->Destroy(this); }

}  // namespace VemoraLibs
