// What a player in the window is spared until every screen has its buttons: Play is pressed on the
// home screen, and after a win or a time-up the game goes on to the next level (or the same one
// again) as the built-in player does. Each step waits a moment first, so the screen it leaves is
// seen, and is skipped when the player has already moved on.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class Engine;
}
class GameManager;
class StateManager;

namespace app {

class WindowFlow {
public:
    explicit WindowFlow(engine::Engine& engine) : _engine(engine) {}

    /// Called once per frame before it runs.
    void Tick();

    /// Real seconds each hand-over waits.
    static constexpr double HOME_DELAY = 0.8;
    static constexpr double RESULT_DELAY = 2.5;

private:
    enum class Wait { None, Home, Won, TimeUp };
    Wait Looking(GameManager& gm, StateManager& sm) const;

    engine::Engine& _engine;
    engine::WeakRef<GameManager> _gm;
    engine::WeakRef<StateManager> _sm;
    Wait _wait = Wait::None;
    double _since = 0;
};

}  // namespace app
