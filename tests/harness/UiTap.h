// Taps on the interface as a player would: find an element by its object's name under a root (a
// state's object, a layer) and press and release the pointer at the centre of its rectangle on
// screen, through the engine's pointer queue.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
class PointerScript;
}  // namespace engine

namespace testing_support {

/// The first object named `name` at or below `root`, depth first, active or not; null when none.
engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name);

/// The centre of an element's rectangle in window pixels (origin bottom-left); false when the
/// object has no rectangle.
bool ScreenCentre(const engine::GameObject* element, engine::Vec2& centre);

/// Queues a tap at the centre of the element named `name` under `root` and runs frames until the
/// pointer script has played it. False (with a test failure message) when there is no such
/// element, it is not active in the scene, or its centre lies off screen.
bool TapNamed(engine::Engine& engine, engine::PointerScript& pointer, engine::GameObject* root,
              std::string_view name);

/// The same for an element in hand.
bool TapElement(engine::Engine& engine, engine::PointerScript& pointer, engine::GameObject* element);

}  // namespace testing_support
