// The home screen between levels ("Home"). For now: the next level's number on the Play button,
// Play itself, the top-right function buttons and the coin refresh the state machine asks for; the
// chests, offers, piggy bank and the rest of the screen come with its own part.
#pragma once

#include "screens/GameState.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class StateHome : public GameState {
public:
    /// scene: the group of top-right function buttons (shop, settings, leaderboard).
    engine::GameObject* TRButton = nullptr;
    /// scene: "LEVEL " and the number of the level about to be played.
    engine::ui::Text* TextLevel = nullptr;
    engine::ui::Button* ButtonPlay = nullptr;

    void OnEnter(bool isAnim) override;

    /// Resumes a saved level, or opens the pre-level popup for the next one.
    void OnPlayClicked();
    void ShowTopRightFunctionButton();
    void HideTopRightFunctionButton();
    /// Nothing to do: the coin display keeps itself current.
    void UpdateCoinQuanlity() {}
    /// The caption of the level about to be played.
    void UpdateLevelText();
};
