#include "screens/StateHome.h"

#include <string>

#include "board/ClockController.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/tween/DOVirtual.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"

void StateHome::OnEnter(bool isAnim)
{
    UpdateLevelText();
    GameState::OnEnter(isAnim);
}

void StateHome::UpdateLevelText()
{
    if (TextLevel) TextLevel->SetText("LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1));
}

void StateHome::OnPlayClicked()
{
    StateManager* states = StateManager::instance();
    states->EnableShield();
    ::StatePrebooster* prebooster = states->StatePrebooster;
    if (prebooster) prebooster->isPlay = true;
    if (GameData::HasSaveGame()) {
        // A level left half-played: straight back into it, without the pre-level popup.
        GameManager* board = GameManager::Find();
        if (board && board->ClockController) board->ClockController->ResetTimeDisplay();
        states->LoadState("Game");
        engine::WeakRef<GameManager> boardRef = board;
        engine::tween::DOVirtual::DelayedCall(StatePrebooster::PLAY_DELAY_SECONDS, [boardRef] {
            if (GameManager* b = boardRef.Get()) b->OnPlayClicked();
        });
        return;
    }
    if (prebooster) prebooster->shouldShowClose = true;
    states->LoadPopup("Prebooster", false, true, false);
}

void StateHome::ShowTopRightFunctionButton()
{
    if (TRButton) TRButton->SetActive(true);
}

void StateHome::HideTopRightFunctionButton()
{
    if (TRButton) TRButton->SetActive(false);
}
