#include "screens/StateRating.h"

#include "screens/RatingCotroller.h"
#include "screens/StateManager.h"

void StateRating::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }

void StateRating::OnExit(bool isAnim) { GameState::OnExit(isAnim); }

void StateRating::GoBack() { GameState::GoBack(); }

void StateRating::OnKeyBack() {}

void StateRating::GoOnToPrebooster()
{
    StateManager* states = StateManager::instance();
    if (!states) return;
    states->ExitPopUp(true, true, true);
    states->EnableShield();
    // The pre-level popup starts the next level from here (its isPlay true, no close button).
    states->LoadPopup("Prebooster", false, true, false);
}

void StateRating::OnRateClicked()
{
    GoOnToPrebooster();
    RatingCotroller::instance()->Rate();
}

void StateRating::OnCloseClicked() { GoOnToPrebooster(); }
