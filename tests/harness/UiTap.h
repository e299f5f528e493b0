// Pressing the interface as a player does: find an element by its object's name under a root (a
// state's object, a panel) and tap the centre of its rectangle through the engine's pointer queue.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class PointerScript;
class Scene;
}  // namespace engine

namespace testing_support {

/// The first object named `name` under `root` (depth first, `root` excluded), active or not.
engine::GameObject* FindByName(const engine::GameObject& root, std::string_view name);

/// The screen centre of the element named `name` under `root`, when it exists, is active and has a
/// rectangle.
std::optional<engine::Vec2> CentreOf(const engine::GameObject& root, std::string_view name);

/// The object a tap at `screen` would reach in `scene` now: the topmost graphic that takes touches
/// (the touch shield, a backdrop, a button or a part of one), or null.
engine::GameObject* WhatATapReaches(const engine::Scene& scene, engine::Vec2 screen);

/// Whether a tap at the centre of the named element would land on it (on it or one of its parts)
/// rather than on something drawn over it.
bool TapWouldReach(const engine::Scene& scene, const engine::GameObject& root, std::string_view name);

/// Queues a tap at the centre of the named element. Returns a description of what went wrong
/// (missing, inactive), or nothing when the tap was queued.
std::optional<std::string> QueueTap(engine::PointerScript& pointer, const engine::GameObject& root,
                                    std::string_view name);

}  // namespace testing_support
