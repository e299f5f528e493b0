#include "screens/StateAdbreak.h"

#include "board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "screens/PopupActions.h"
#include "screens/StateManager.h"

std::function<void(bool)> StateAdbreak::callback;

void StateAdbreak::OnEnter(bool isAnim)
{
    if (Fill) {
        engine::tween::DOKill(*Fill);
        Fill->SetFillAmount(0);
        engine::WeakRef<StateAdbreak> self = this;
        engine::tween::DOFillAmount(*Fill, 1.0f, FILL_SECONDS).SetDelay(durationIn).OnComplete([self] {
            if (StateAdbreak* popup = self.Get()) popup->OnFillComplete();
        });
    } else {
        // Without a bar there is nothing to wait for: the break goes on at once.
        engine::Log::Warning("StateAdbreak: no countdown bar");
        GameState::OnEnter(isAnim);
        OnFillComplete();
        return;
    }
    GameState::OnEnter(isAnim);
}

void StateAdbreak::OnExit(bool isAnim) { GameState::OnExit(isAnim); }

void StateAdbreak::GoBack() { GameState::GoBack(); }

void StateAdbreak::OnKeyBack() {}

void StateAdbreak::OnFillComplete()
{
    if (StateManager* states = StateManager::Find()) states->ExitPopUp(true, true, true);
    popup_actions::ShowInterstitial(
        [](bool shown) {
            // Taken first: a caller sets a new one for its next break.
            std::function<void(bool)> done = std::move(callback);
            callback = nullptr;
            if (done) {
                done(shown);
                return;
            }
            // Without a caller of its own, the break belongs to the board, which resumes play.
            if (GameManager* board = GameManager::Find()) {
                board->OnAdBreakEnd(shown);
            } else {
                engine::Log::Warning("StateAdbreak: no board to hand the break's end to");
            }
        },
        "Adbreak", false);
}
