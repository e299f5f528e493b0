// Pressing the interface as a player does: find an element by its object's name under a root (a
// state's layer, a panel) and tap the middle of its screen rectangle through the pointer queue.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class PointerScript;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace testing_support {

/// The first object named `name` at or below `root`, depth first, active or not; null when none.
engine::GameObject* FindByName(engine::GameObject* root, std::string_view name);
/// Its rectangle, or null when there is no such element or it has no rectangle.
engine::ui::RectTransform* FindRectByName(engine::GameObject* root, std::string_view name);
/// Queues a tap on the middle of the named element's screen rectangle. False, with a test
/// failure saying why, when there is no such element or it is not shown.
bool TapByName(engine::PointerScript& pointer, engine::GameObject* root, std::string_view name);

}  // namespace testing_support
