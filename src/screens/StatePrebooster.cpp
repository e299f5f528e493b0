/*
 * Shows the popup before a level and starts play in one of two modes, picked by isPlay: the next
 * level, or the current one again. OnEnter refreshes title, buttons, lessons and holders; Play
 * closes all popups and either restarts the board at once or brings up the in-level screen and
 * starts the board after a delay. Openers must set the mode before LoadPopup, because OnEnter
 * reads it. isPlay keeps its value between openings, whereas shouldShowClose goes back to true in
 * OnExit.
 */
#include "screens/StatePrebooster.h"

#include <cmath>
#include <string>

#include "board/ClockController.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/tween/DOVirtual.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "framework/UIChangeAdapterController.h"
#include "boosters/TutorialManager.h"
#include "screens/Constant.h"
#include "screens/PreBoosterHolder.h"
#include "screens/StateBuyBooster.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"

using AFramework::ExtensionMethods;

namespace {
constexpr float TIME_PANEL_SLIDE_SECONDS = 1.0f;

/// The in-level time panel stands at its rest place: a level is already on screen with its clock.
bool IsTimePanelShowing(const StateGame& game)
{
    const engine::ui::RectTransform* panel = game.TransformTimeProgress;
    // Anchors that were animated may miss their target by a rounding error, so they are compared
    // within 0.0001 and not with ==.
    auto near = [](engine::Vec2 a, engine::Vec2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; };
    return panel && panel->gameObject()->activeSelf() && near(panel->anchorMin(), game.TransformTimeProgressAnchorMin) &&
           near(panel->anchorMax(), game.TransformTimeProgressAnchorMax);
}
}  // namespace

void StatePrebooster::OnEnter(bool isAnim)
{
    if (uiChangeAdapterController) uiChangeAdapterController->OnBecomeVisible();
    // OnPlayClicked switches the button off and does not switch it on again, so each opening has
    // to.
    if (playButton) playButton->interactable = true;
    // Levels are stored from 0: stored level 14 is titled "Level 15".
    if (title) title->SetText("Level " + std::to_string(GameData::GetCurrentLevel() + 1));
    if (buttonClose) buttonClose->gameObject()->SetActive(isPlay && shouldShowClose);
    if (isPlay) {
        const int level = GameData::GetCurrentLevel();
        using B = StateBuyBooster::Booster;
        auto lesson = [level](int at, std::string_view key, B kind) {
            // Goes on only at its own level and while the stored flag is 1; setting it to 0 below
            // keeps the lesson from coming again.
            if (level != at || GameData::CanShowTut(key) != 1) return;
            if (TutorialManager* tut = TutorialManager::instance()) tut->ShowPreboosterTutorial(kind);
            GameData::SetShowTut(key, 0);
        };
        lesson(LIGHTNING_TUTORIAL_LEVEL, Constant::LIGHTNING_TUT, B::lightning);
        lesson(TIME_TUTORIAL_LEVEL, Constant::TIME_TUT, B::time);
    }
    // The level and the stocks may have changed while the popup was away.
    if (blocker) blocker->UpdateUI();
    for (PreBoosterHolder* h : {lightningHolder, timeHolder})
        if (h) h->UpdateUI();
    GameState::OnEnter(isAnim);
}

void StatePrebooster::OnExit(bool isAnim)
{
    shouldShowClose = true;
    GameState::OnExit(isAnim);
    engine::WeakRef<AFramework::UIChangeAdapterController> adapters = uiChangeAdapterController;
    // OnBecomeInvisible waits until the exit time has passed; the weak handle covers a controller
    // destroyed in the meantime.
    engine::tween::DOVirtual::DelayedCall(durationOut, [adapters] {
        if (auto* a = adapters.Get()) a->OnBecomeInvisible();
    });
}

void StatePrebooster::OnPlayClicked()
{
    if (playButton) playButton->interactable = false;
    StateManager* states = StateManager::instance();
    GameManager* board = GameManager::Find();
    if (!board) {
        engine::Log::Error("StatePrebooster: no board to play on");
        states->ExitPopUpAll();
        return;
    }

    if (!isPlay) {
        // Restart from the pause popup: the same level at once, on the screen already shown.
        GameEventLog::TrackEventLevelStart("restart");
        board->OnRestart();
        board->StartNewLevel();
        states->ExitPopUpAll();
        return;
    }

    // Read before ExitPopUpAll, since this popup's OnExit sets shouldShowClose back to true and
    // would turn "play_next" into "play_home".
    GameEventLog::TrackEventLevelStart(shouldShowClose ? "play_home" : "play_next");
    states->ExitPopUpAll();
    if (board->ClockController) board->ClockController->ResetTimeDisplay();
    if (::StateGame* game = states->StateGame) {
        game->StarCount = 0;
        if (!IsTimePanelShowing(*game))
            ExtensionMethods::Show(game->TransformTimeProgress, AFramework::eDirection::Top,
                                   game->TransformTimeProgressAnchorMin, game->TransformTimeProgressAnchorMax, {}, {},
                                   engine::tween::Ease::OutCirc, TIME_PANEL_SLIDE_SECONDS);
        game->UpdateLevelText();
        game->UpdateStarQuanlityText();
    }
    // After a win the in-level screen is still the current one: a change to it would be refused.
    if (states->CurrentStateName() != "Game") states->LoadState("Game");
    engine::WeakRef<GameManager> boardRef = board;
    // At normal game speed the 0.5 s outlast the 0.3 s screen change and the 0.4 s popup close, so
    // both are over when the board starts.
    engine::tween::DOVirtual::DelayedCall(PLAY_DELAY_SECONDS, [boardRef] {
        if (GameManager* b = boardRef.Get()) b->OnPlayClicked();
    });
}

void StatePrebooster::OnCloseClicked()
{
    StateManager* states = StateManager::instance();
    states->ExitPopUpAll();
    // In play mode closing just uncovers the screen below. In restart mode the pause popup has
    // already ended the attempt, so the way leads home.
    if (isPlay) return;
    states->LoadState("Home");
    if (GameManager* board = GameManager::Find()) board->OnGameToHome();
}
