// The buttons a player can press right now, found by name: the built-in player presses them
// through the pointer, as a person would, so a button that a person could not press (hidden, not
// interactable, under a popup or the touch shield) is never pressed.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class StateManager;

namespace app {

/// The screen point at the centre of the button object `buttonName` under the state `stateName`
/// (a screen or a popup), when a tap there would reach that button now; nullopt otherwise.
std::optional<engine::Vec2> TappableButton(const StateManager& states, std::string_view stateName,
                                           std::string_view buttonName);

/// The same search under any object.
std::optional<engine::Vec2> TappableButtonUnder(const engine::GameObject& root, std::string_view buttonName);

}  // namespace app
