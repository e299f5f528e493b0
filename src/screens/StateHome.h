// The home screen between levels ("Home"). For now it carries what the state machine asks of it:
// the top-right function buttons and the coin refresh; it enters and leaves with the default
// zoom of every state.
#pragma once

#include "screens/GameState.h"

class StateHome : public GameState {
public:
    /// scene: the group of top-right function buttons (shop, settings, leaderboard).
    engine::GameObject* TRButton = nullptr;

    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();
    /// Nothing to do: the coin display keeps itself current.
    void UpdateCoinQuanlity() {}
};
