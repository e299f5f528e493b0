/*
 * Closes the rating popup and opens the pre-level popup for the next level, whichever button is
 * pressed; the rate button then also calls Rate.
 */
#include "screens/StateRating.h"

#include "screens/RatingCotroller.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"

void StateRating::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }

void StateRating::OnExit(bool isAnim) { GameState::OnExit(isAnim); }

void StateRating::GoBack() { GameState::GoBack(); }

void StateRating::OnKeyBack() {}

void StateRating::GoOnToPrebooster()
{
    StateManager* states = StateManager::Find();
    if (!states) return;
    states->ExitPopUp(true, true, true);
    states->EnableShield();
    // The pre-level popup starts the next level from here, without a close button.
    if (::StatePrebooster* prebooster = states->StatePrebooster) {
        // Both are set before LoadPopup, as the popup's OnEnter reads them to decide on the close
        // button and the lessons.
        prebooster->SetShouldShowClose(false);
        prebooster->SetIsPlay(true);
    }
    states->LoadPopup("Prebooster", false, true, false);
}

void StateRating::OnRateClicked()
{
    GoOnToPrebooster();
    RatingCotroller::instance()->Rate();
}

void StateRating::OnCloseClicked() { GoOnToPrebooster(); }
