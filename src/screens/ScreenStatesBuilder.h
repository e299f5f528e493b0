// Builds every screen and popup of the state table, with their layers, backdrops, panels and the
// in-level head-up display, laid out in the 1080×1920 reference resolution, and hands them to the
// state machine. The main scene's builder calls it between creating StateManager (inactive) and
// activating it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class ClockController;
class ComboBar;
class StateManager;

/// What the scene builder wires to the board and the coin display.
struct ScreenStatesParts {
    /// The level clock on the in-level screen's time panel: the board's GameManager.ClockController.
    ClockController* clockController = nullptr;
    /// The combo meter (also StateGame.ComboBar).
    ComboBar* comboBar = nullptr;
    /// The layer of the coin display, above the popups.
    engine::GameObject* coinDisplayLayer = nullptr;
};

/// Every state name of the state table, screens first, then popups.
const std::vector<std::string>& ScreenStateNames();
const std::vector<std::string>& PopupStateNames();

/// Creates the states, their layers and panels, the touch shield, the coin display and the star
/// template, and fills the manager's `states`, `popups`, direct handles, `Shield` and
/// `coinDisplay`. Call before the manager's object is activated.
ScreenStatesParts BuildScreenStates(engine::Scene& scene, StateManager& manager);
