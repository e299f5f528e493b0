/*
 * Handles the pause popup: two setting switches, links, and three ways of leaving. Each way out
 * first sets a shared flag that makes further presses do nothing, then passes its closing work to
 * AfterInterstitial as a callback. The callbacks find the manager and the board afresh, since
 * either may be gone by the time they run. Opening the popup clears the flag.
 */
#include "screens/StatePause.h"

#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/PopupActions.h"
#include "screens/RatingCotroller.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"

// [SECTION] Entering and leaving

void StatePause::OnEnter(bool isAnim)
{
    _leaving = false;
    UpdateFunctionButton();
    if (_canvasGroup) {
        // A fade left over from the last exit would keep pulling alpha back to 0 after it is set
        // to 1.
        engine::tween::DOKill(*_canvasGroup);
        _canvasGroup->SetAlpha(1);
    }
    GameState::OnEnter(isAnim);
}

void StatePause::OnExit(bool isAnim)
{
    GameState::OnExit(isAnim);
    if (_canvasGroup) engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
}

void StatePause::GoBack() { GameState::GoBack(); }

// The back key does nothing here, so the popup is left through its buttons.
void StatePause::OnKeyBack() {}

// [SECTION] Ways out

void StatePause::OnCloseClicked()
{
    if (_leaving) return;
    _leaving = true;
    popup_actions::AfterInterstitial("PauseClose", [] {
        if (StateManager* states = StateManager::Find()) states->ExitPopUp(true, true, true);
        if (GameManager* board = GameManager::Find()) board->OnResume();
    });
}

void StatePause::OnRestartClicked()
{
    if (_leaving) return;
    _leaving = true;
    // The attempt is ended before the interstitial, not in the callback after it.
    if (GameManager* board = GameManager::Find()) board->OnFailed();
    // Opened from here, the pre-level popup restarts the level. This popup stays open under it,
    // and answers again should the player come back to it.
    if (StateManager* states = StateManager::Find(); states && states->StatePrebooster)
        states->StatePrebooster->SetIsPlay(false);
    engine::WeakRef<StatePause> self = this;
    popup_actions::AfterInterstitial("PauseRestart", [self] {
        if (StateManager* states = StateManager::Find()) states->LoadPopup("Prebooster", false, true, false);
        if (StatePause* pause = self.Get()) pause->_leaving = false;
    });
}

void StatePause::OnHomeClicked()
{
    if (_leaving) return;
    _leaving = true;
    engine::WeakRef<StatePause> self = this;
    popup_actions::AfterInterstitial("PauseHome", [self] {
        StatePause* pause = self.Get();
        if (!pause) return;
        if (StateManager* states = StateManager::Find()) states->ExitPopUp(true, true, true);
        engine::StartRoutine(pause, pause->C_GoHome());
    });
}

engine::Routine StatePause::C_GoHome()
{
    // The popup's close has begun; the screens change on the next frame.
    co_await engine::NextFrame{};
    // ExitPopUp does not set the manager's busy flag, so a close that is still running does not
    // get this change refused.
    if (StateManager* states = StateManager::Find()) states->LoadState("Home");
    if (GameManager* board = GameManager::Find()) board->OnGameToHome();
}

// [SECTION] Switches and links

void StatePause::UpdateFunctionButton()
{
    popup_actions::ShowSwitch(Sound, GameData::GetIsSound(), SoundOn, SoundOff);
    popup_actions::ShowSwitch(Vibrate, GameData::GetIsVibrate(), VibrateOn, VibrateOff);
}

void StatePause::OnSoundClicked()
{
    popup_actions::FlipSound(Sound);
    // Both switches are redrawn from GameData after the flip.
    UpdateFunctionButton();
}

void StatePause::OnVibrateClicked()
{
    popup_actions::FlipVibrate(Vibrate);
    UpdateFunctionButton();
}

void StatePause::OnRatingClicked() { RatingCotroller::instance()->Rate(); }

void StatePause::OnLeaderboardClicked() { popup_actions::OpenLeaderboards(); }
