/*
 * Shows the result of a won level and routes the player onwards. Entering fills in the stars,
 * picks the buttons by whether a chest is ready, and starts the pack bar, which holds back touches
 * until it has finished. Next goes to the rating request, or through an optional interstitial to
 * the pre-level popup; Home goes through its own optional interstitial to the home state. Ad
 * callbacks come back later, so they hold the popup through a weak reference and do nothing to it
 * once it is gone.
 */
#include "screens/StateClear.h"

#include <cmath>
#include <string>

#include "board/GameManager.h"
#include "data/GameData.h"
#include "economy/NewPackController.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"
#include "services/GameEventLog.h"

namespace {
// The pack bar waits this long (game time) before it moves, then moves for this long.
constexpr float PROGRESS_DELAY_SECONDS = 0.3f;
constexpr float PROGRESS_SECONDS = 1.0f;
// The pause before the pre-level popup once an interstitial has answered (real time).
constexpr float AFTER_INTERSTITIAL_SECONDS = 0.1f;

// These two overloads let optional scene references stay null. The component version switches the
// whole game object, not just the component.
void SetActive(engine::GameObject* go, bool active)
{
    if (go) go->SetActive(active);
}
void SetActive(engine::Component* c, bool active)
{
    if (c) c->gameObject()->SetActive(active);
}

/// Index of the level just won: the board still holds it while the result popups are open.
int LevelJustWon()
{
    // Without a board the saved level is taken to have moved on already, so one is subtracted: a
    // saved level of 5 means level 4 was won.
    GameManager* board = GameManager::Find();
    return board ? board->currentLevel : GameData::GetCurrentLevel() - 1;
}

/// The rating popup's "rate" record: 1 once the player went to the store page.
bool IsRated() { return GameData::ReadInt("rate", 0) == 1; }
}  // namespace

// [SECTION] Entering and leaving

void StateClear::OnEnter(bool isAnim)
{
    // OnNextClicked switches the button off, so each entry has to switch it on again.
    if (ButtonNext) ButtonNext->interactable = true;
    ++count;
    screens::PlaySound("Win Orchestral", 1);
    // OnExit fades the group to 0; without this a second entry would start invisible.
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    GameState::OnEnter(isAnim);

    SetActive(NewPackPart, true);
    if (starCountText) {
        ::StateGame* game = StateManager::instance()->StateGame;
        starCountText->SetText(std::to_string(game ? game->StarCount : 0));
    }

    const bool chestReady = IsChestReady();
    SetActive(ButtonNext, !chestReady);
    SetActive(levelCompleteText, !chestReady);
    SetActive(RewardReady, chestReady);
    SetActive(ButtonHomeGreen, chestReady);
    SetActive(ButtonHome, !chestReady);

    SetTakesTouches(true);
    if (NewPackController::HasPackToUnlock()) {
        // Touches are blocked before the animation starts, not after: IncreaseProgressAnimation
        // gives them back at once when there is nothing to animate, and blocking afterwards would
        // leave the popup locked.
        SetTakesTouches(false);
        IncreaseProgressAnimation();
        SetActive(HasPackToUnlockPart, true);
        SetActive(NoPackToUnlockPart, false);
    } else {
        SetActive(HasPackToUnlockPart, false);
        SetActive(NoPackToUnlockPart, true);
    }
}

void StateClear::OnExit(bool isAnim)
{
    GameState::OnExit(isAnim);
    if (_canvasGroup) engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
}

void StateClear::GoBack() { GameState::GoBack(); }

void StateClear::OnKeyBack() {}

bool StateClear::IsChestReady()
{
    // The star chest counts as ready at exactly its full value, the level chest from its target
    // upwards. If the step were 10 and the next reward number 2, the target would be 20, reached
    // once the current level is 19, because the index is raised by one.
    return GameData::GetStarChestProgress() == GameData::STAR_CHEST_REWARD_TIME ||
           GameData::GetCurrentLevel() + 1 >= GameData::LEVEL_CHEST_REWARD_TIME * GameData::GetLevelChestRewardNext();
}

void StateClear::SetTakesTouches(bool takes)
{
    if (_canvasGroup) _canvasGroup->interactable = takes;
}

// [SECTION] Pack progress

std::string StateClear::ProgressLabel(float fraction)
{
    // nearbyint rounds halves to even under the default rounding mode.
    return "%" + std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0f)));
}

void StateClear::IncreaseProgressAnimation()
{
    // A bar still moving from an earlier entry gives way.
    engine::tween::DOKill(*this);
    // p is the progress with this level included, l the number of levels a pack takes. With p = 3
    // and l = 5 the bar runs from 2/5 to 3/5 and the text from %40 to %60.
    const int p = NewPackController::GetLevelProgressUnlockPack();
    const int l = NewPackController::LevelsToUnlockNewPack();
    // Covers a zero divisor as well as no progress. No tween will run in this case, so touches
    // must be given back here.
    if (p <= 0 || l <= 0) {
        SetTakesTouches(true);
        if (ProgressImage) ProgressImage->SetFillAmount(0);
        if (ProgressText) ProgressText->SetText("%0");
        return;
    }
    const float from = static_cast<float>(p - 1) / static_cast<float>(l);
    const float to = static_cast<float>(p) / static_cast<float>(l);
    if (ProgressImage) ProgressImage->SetFillAmount(from);
    if (ProgressText) ProgressText->SetText(ProgressLabel(from));
    engine::WeakRef<StateClear> self = this;
    engine::tween::DOVirtual::Float(from, to, PROGRESS_SECONDS,
                                    [self](float v) {
                                        StateClear* popup = self.Get();
                                        if (!popup) return;
                                        if (popup->ProgressImage) popup->ProgressImage->SetFillAmount(v);
                                        if (popup->ProgressText) popup->ProgressText->SetText(ProgressLabel(v));
                                    })
        .SetDelay(PROGRESS_DELAY_SECONDS)
        .SetTarget(this)
        .SetLink(this)
        .OnComplete([self] {
            // Touches return after the delay and the movement together, 0.3 + 1.0 = 1.3 seconds.
            if (StateClear* popup = self.Get()) popup->SetTakesTouches(true);
        });
}

// [SECTION] Buttons

void StateClear::OnNextClicked()
{
    // Stops a second tap from moving the board on twice while an ad or a popup change is under
    // way.
    if (ButtonNext) ButtonNext->interactable = false;
    // Read before OnGameToNext, so the checks below concern the level just won even if that call
    // changes the board's level.
    const int level = LevelJustWon();
    if (GameManager* board = GameManager::Find()) board->OnGameToNext();
    StateManager* states = StateManager::instance();

    // Asked after level index 1, or on the second win since the app started, if the player has not
    // rated and the day record allows it. This branch returns without calling GoToPrebooster, so
    // the rating popup takes over from here.
    if ((level == 1 || count == 2) && !IsRated() && TimeFromEventHelper::MeetConditionToExecuteNextEvent(RATING_KEY)) {
        TimeFromEventHelper::OnEventExecute(RATING_KEY);
        states->ExitPopUp(true, true, true);
        states->LoadPopup("Rating", true, true, false);
        return;
    }
    if (!states->CanShowInterGeneral() || level == 0) {
        GoToPrebooster();
        return;
    }
    engine::WeakRef<StateClear> self = this;
    screens::ShowInterstitial(
        [self](bool shown) {
            if (shown) GameEventLog::LogFirstInterAdShown();
            // The way on is the same whether or not the ad was shown; only the log entry depends
            // on it. The popup is looked up again after the delay, as it may have gone in between.
            engine::tween::DOVirtual::DelayedCall(AFTER_INTERSTITIAL_SECONDS, [self] {
                if (StateClear* popup = self.Get()) popup->GoToPrebooster();
            });
        },
        "WinNext", true);
}

void StateClear::GoToPrebooster()
{
    StateManager* states = StateManager::instance();
    states->ExitPopUp(true, true, true);
    states->EnableShield();
    // The flags are set before LoadPopup so that the pre-level popup finds them when it enters.
    // Without that object they are skipped and the popup is still requested.
    if (StatePrebooster* prebooster = states->StatePrebooster) {
        prebooster->shouldShowClose = false;
        prebooster->isPlay = true;
    }
    states->LoadPopup("Prebooster", false, true, false);
}

void StateClear::OnHomeClicked()
{
    const int level = LevelJustWon();
    StateManager* states = StateManager::instance();
    // Home spares level index 1 from the interstitial as well as index 0, while Next spares only
    // index 0.
    if (!states->CanShowInterGeneral() || level == 0 || level == 1) {
        states->ExitPopUp(true, true, true);
        engine::StartRoutine(this, C_GoHomeNextFrame());
        return;
    }
    engine::WeakRef<StateClear> self = this;
    screens::ShowInterstitial(
        [self](bool shown) {
            if (shown) GameEventLog::LogFirstInterAdShown();
            StateClear* popup = self.Get();
            if (!popup) return;
            StateManager::instance()->ExitPopUp(true, true, true);
            engine::StartRoutine(popup, popup->C_GoHomeNextFrame());
        },
        "WinHome", true);
}

engine::Routine StateClear::C_GoHomeNextFrame()
{
    // Leaves one frame between closing the popup and loading the home state. The routine is
    // started on this component after the exit call, so the component must still be able to run
    // it.
    co_await engine::NextFrame{};
    StateManager::instance()->LoadState("Home");
    if (GameManager* board = GameManager::Find()) board->OnGameToHome();
}
