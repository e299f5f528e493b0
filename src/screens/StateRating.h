// The rating popup ("Rating") after a won level: rate the game in the store, or not; either way
// the pre-level popup for the next level opens.
#pragma once

#include "screens/GameState.h"

class StateRating : public GameState {
public:
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override;
    void OnKeyBack() override;

    /// Goes on to the next level's pre-level popup, then opens the store page.
    void OnRateClicked();
    /// Goes on to the next level's pre-level popup.
    void OnCloseClicked();

private:
    void GoOnToPrebooster();
};
