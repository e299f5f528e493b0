// The colour of a flat sprite drawn on a scene object, as the studio's pool tints its copies.
// Plain data like the engine's MeshRenderer: a renderer reads it, the game runs without one.
#pragma once

#include "engine/core/Object.h"

namespace VemoraLibs {

class SpriteRenderer : public engine::Cloneable<SpriteRenderer> {
public:
    engine::Color color = engine::Color::White();
};

}  // namespace VemoraLibs
