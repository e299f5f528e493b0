/*
 * Runs the flow between one current screen and a stack of popups above it. The public calls check
 * the request, refresh the buttons or counters around it and start a coroutine; that coroutine
 * raises the touch shield, starts the animations, waits, then settles the shared state and lowers
 * the shield. The open popups and their coin wishes are kept in two parallel lists, bottom first.
 * Screen changes and popup entries set the busy flag, while popup closings leave it alone, so a
 * screen change can be asked for straight after a close.
 */
#include "screens/StateManager.h"

#include <algorithm>
#include <cassert>

#include "ads/AdsManager.h"
#include "board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateLoading.h"
#include "services/FirebaseRemoteConfigMgr.h"

using engine::Routine;
using engine::WaitForSeconds;

namespace {
// A screen change takes this long whatever the screens' own durations.
constexpr float STATE_CHANGE_SECONDS = 0.3f;
// Closing every popup waits this long whatever the top popup's exit duration.
constexpr float EXIT_ALL_SECONDS = 0.4f;
constexpr std::string_view GAME_STATE_NAME = "Game";
constexpr std::string_view HOME_STATE_NAME = "Home";

/// The ads façade's banner action list, or null when there is no façade or it keeps no list. The
/// façade is found, never made: the screens do not start the ad system.
AFramework::Ads::AdBannerActionList* BannerActions()
{
    AFramework::Ads::AdsManager* ads = AFramework::Ads::AdsManager::Find();
    return ads ? ads->AdBannerActOnPopupInOut() : nullptr;
}

// The first match in list order wins. Null entries and states without a game object are passed
// over, so a partly filled list can be searched.
GameState* FindIn(const std::vector<GameState*>& list, std::string_view name)
{
    for (GameState* s : list)
        if (s && s->gameObject() && s->StateName() == name) return s;
    return nullptr;
}

/// A state name that no state bears: the caller is wrong, not the player's data.
void ReportUnknownName(std::string_view kind, std::string_view name, const std::source_location& from)
{
    engine::Log::Error(engine::Log::Format("StateManager: no ", kind, " named \"", name, "\" (asked by ",
                                           from.function_name(), " at ", from.file_name(), ":", from.line(), ")"));
    // A string literal is never null, so its negation always fails the assert; with NDEBUG the
    // line vanishes and the caller returns normally.
    assert(!"StateManager: a state name that no state bears");
}
}  // namespace

// [SECTION] Life cycle

void StateManager::OnEnable()
{
    // Enabling can happen many times, the start-up once: a second run would initialise every state
    // again and put the loading screen back.
    if (_started) return;
    _started = true;
    StartUp();
}

void StateManager::StartUp()
{
    for (GameState* s : states)
        if (s) {
            s->Init();
            s->SetLayerVisible(false);
        }
    for (GameState* p : popups)
        if (p) {
            p->Init();
            p->SetLayerVisible(false);
        }
    if (!stateLoading) {
        engine::Log::Error("StateManager: no loading screen to start on");
        DisableShield();
        return;
    }
    // The loading screen may stand outside `states`; only then is it initialised here, as the loop
    // above has already done the listed ones.
    if (std::find(states.begin(), states.end(), stateLoading) == states.end()) stateLoading->Init();
    _currentGameState = stateLoading;
    stateLoading->SetLayerVisible(true);
    stateLoading->OnEnter(false);
    DisableShield();
}

void StateManager::Update()
{
    if (engine::Input::Current().BackKeyDown()) {
        // A popup takes the back key before the screen under it. One that is still closing stays
        // on the stack until its wait ends, so it is still the one asked.
        GameState* top = _showingPopups.empty() ? _currentGameState : _showingPopups.back();
        if (top) top->OnKeyBack();
    }
    intersGeneralTimeCounter += engine::Time::Current().deltaTime;
}

// [SECTION] Lookup

GameState* StateManager::FindStateByName(std::string_view name) const { return FindIn(states, name); }

GameState* StateManager::FindPopupByName(std::string_view name) const { return FindIn(popups, name); }

std::string StateManager::CurrentStateName() const
{
    return _currentGameState ? _currentGameState->StateName() : std::string();
}

bool StateManager::IsPopupShowing(std::string_view name) const { return FindIn(_showingPopups, name) != nullptr; }

// [SECTION] Screens

void StateManager::LoadState(std::string name, std::source_location from)
{
    // Dropped without a log and not queued. A popup's entry sets this flag too, so it also holds
    // off a screen change.
    if (_isBusy) return;
    if (CurrentStateName() == name) {
        engine::Log::Error(name);
        return;
    }
    if (!FindStateByName(name)) {
        ReportUnknownName("screen", name, from);
        return;
    }
    engine::StartRoutine(this, C_LoadState(std::move(name)));
}

Routine StateManager::C_LoadState(std::string name)
{
    _isBusy = true;
    EnableShield();
    engine::WeakRef<GameState> current = _currentGameState;
    // LoadState has already checked that the name exists, so `next` is used without a test. The
    // weak handles matter after the wait, when either screen may have been destroyed.
    engine::WeakRef<GameState> next = FindStateByName(name);
    CheckStateToDisplayCoin(next.Get());
    next->SetLayerVisible(true);
    // The in-level screen slides its own panels in; a zoom on top of that would fight them.
    next->OnEnter(name != GAME_STATE_NAME);
    if (current) current->OnExit(true);
    co_await WaitForSeconds(STATE_CHANGE_SECONDS);

    // The in-level screen keeps its layer: the board is seen through it behind popups and screens.
    if (current && current->StateName() != GAME_STATE_NAME) current->SetLayerVisible(false);
    _isBusy = false;
    // Set only after the wait: until then CurrentGameState() still gives the screen that is
    // leaving.
    _currentGameState = next.Get();
    DisableShield();
}

// [SECTION] Popups

void StateManager::LoadPopup(std::string name, bool hideBanner, bool registerBannerAction, bool showCoin,
                             std::source_location from)
{
    if (StateGame) StateGame->HideTopRightFunctionButton();
    if (StateHome) StateHome->HideTopRightFunctionButton();
    if (IsPopupShowing(name)) return;
    if (!FindPopupByName(name)) {
        ReportUnknownName("popup", name, from);
        return;
    }
    engine::StartRoutine(this, C_LoadPopUp(std::move(name), hideBanner, registerBannerAction, showCoin));
}

Routine StateManager::C_LoadPopUp(std::string name, bool hideBanner, bool registerBannerAction, bool showCoin)
{
    _isBusy = true;
    EnableShield();
    if (registerBannerAction && hideBanner) OnOpenPopupActivateBannerAd(false);
    // Pushed in step with the popup below, so that the last wish belongs to the popup just opened.
    _displayCoinActions.push_back(showCoin);
    SetCoinDisplay(showCoin);
    engine::WeakRef<GameState> popup = FindPopupByName(name);
    popup->gameObject()->SetActive(true);
    popup->SetLayerVisible(true);
    popup->OnEnter(true);
    // On the stack before the wait, so the back key and IsPopupShowing count the popup while it is
    // still coming in.
    _showingPopups.push_back(popup.Get());
    co_await WaitForSeconds(popup->durationIn);

    _isBusy = false;
    DisableShield();
}

void StateManager::ShowTopRightButtons(bool game, bool home)
{
    // A false flag leaves the button as it is; it does not hide it.
    if (game && StateGame) StateGame->ShowTopRightFunctionButton();
    if (home && StateHome) StateHome->ShowTopRightFunctionButton();
}

void StateManager::ExitPopUp(bool registerBannerAction, bool showTopRightFunctionGame, bool showTopRightFunctionHome)
{
    ShowTopRightButtons(showTopRightFunctionGame, showTopRightFunctionHome);
    if (StateHome) StateHome->UpdateCoinQuanlity();
    engine::StartRoutine(this, C_ExitPopUp(registerBannerAction));
}

void StateManager::PopCoinAction()
{
    // A close right after ExitPopUpAll finds the stack already empty.
    if (!_displayCoinActions.empty()) _displayCoinActions.pop_back();
    // With wishes [true, false], closing the top popup leaves [true] and the coins show. Closing
    // the last leaves nothing, and the current screen decides: shown on Home, hidden elsewhere.
    if (!_displayCoinActions.empty())
        SetCoinDisplay(_displayCoinActions.back());
    else
        CheckStateToDisplayCoin(_currentGameState);
}

void StateManager::RemoveShowingPopup(GameState* popup)
{
    // Matched by pointer; a popup already cleared by ExitPopUpAll is simply not found.
    auto it = std::find(_showingPopups.begin(), _showingPopups.end(), popup);
    if (it != _showingPopups.end()) _showingPopups.erase(it);
}

Routine StateManager::C_ExitPopUp(bool registerBannerAction)
{
    if (_showingPopups.empty()) {
        engine::Log::Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    if (registerBannerAction) OnClosePopupUseBannerAd(1);
    PopCoinAction();
    engine::WeakRef<GameState> popup = _showingPopups.back();
    popup->OnExit(true);
    // Tested again in case the popup was destroyed once its exit began; the wait is then zero.
    co_await WaitForSeconds(popup ? popup->durationOut : 0.0f);

    // Removed only now: a popup opened during the exit lands above this one.
    RemoveShowingPopup(popup.Get());
    DisableShield();
}

void StateManager::ExitPopupByName(std::string popupName, bool registerBannerAction, bool showTopRightFunctionGame,
                                   bool showTopRightFunctionHome)
{
    GameState* popup = FindIn(_showingPopups, popupName);
    // A popup that is not open leaves the buttons and the coin counter untouched.
    if (!popup) return;
    ShowTopRightButtons(showTopRightFunctionGame, showTopRightFunctionHome);
    if (StateHome) StateHome->UpdateCoinQuanlity();
    engine::StartRoutine(this, C_ExitPopupByState(popup, registerBannerAction));
}

Routine StateManager::C_ExitPopupByState(engine::WeakRef<GameState> popup, bool registerBannerAction)
{
    if (_showingPopups.empty()) {
        engine::Log::Warning("NO CURRENT POP-UP");
        co_return;
    }
    if (!popup) co_return;
    EnableShield();
    if (registerBannerAction) {
        // One less than the popup's place from the bottom: the bottom popup gives -1, which the
        // banner list ignores.
        int counter = -1;
        // With [Pause, Prebooster, Rating] open, closing Rating steps from -1 to 0 past Pause and
        // to 1 past Prebooster, so position 1 is passed on; closing Pause breaks at once with -1.
        for (GameState* p : _showingPopups) {
            if (p->StateName() == popup->StateName()) break;
            ++counter;
        }
        OnClosePopupUseBannerAdAtPosition(counter);
    }
    PopCoinAction();
    popup->OnExit(true);
    co_await WaitForSeconds(popup ? popup->durationOut : 0.0f);

    RemoveShowingPopup(popup.Get());
    DisableShield();
}

void StateManager::ExitPopUpAll()
{
    ShowTopRightButtons(true, true);
    engine::StartRoutine(this, C_ExitPopUpAll());
}

Routine StateManager::C_ExitPopUpAll()
{
    if (_showingPopups.empty()) {
        engine::Log::Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    OnClosePopupUseBannerAd(static_cast<int>(_showingPopups.size()));
    engine::WeakRef<GameState> top = _showingPopups.back();
    // The lower popups are only hidden: this routine calls OnExit on the top one alone, so
    // whatever a popup resets in OnExit stays as it was for the others.
    for (GameState* p : _showingPopups)
        if (p != top.Get()) p->SetLayerVisible(false);
    _displayCoinActions.clear();
    CheckStateToDisplayCoin(_currentGameState);
    top->OnExit(true);
    co_await WaitForSeconds(EXIT_ALL_SECONDS);

    // The fixed wait ignores durationOut, so the top layer is hidden here whether or not its own
    // exit has finished.
    if (top) top->SetLayerVisible(false);
    _showingPopups.clear();
    DisableShield();
}

// [SECTION] Shield and coin display

void StateManager::EnableShield()
{
    if (Shield) Shield->gameObject()->SetActive(true);
}

void StateManager::DisableShield()
{
    // A plain switch with no count: one call lowers the shield however many raised it.
    if (Shield) Shield->gameObject()->SetActive(false);
}

bool StateManager::IsShieldRaised() const { return Shield && Shield->gameObject()->activeInHierarchy(); }

void StateManager::SetCoinDisplay(bool visible)
{
    if (coinDisplay) coinDisplay->SetActive(visible);
}

void StateManager::CheckStateToDisplayCoin(GameState* gameState)
{
    // No state at all counts as not home, so the coins are hidden.
    SetCoinDisplay(gameState && gameState->StateName() == HOME_STATE_NAME);
}

// [SECTION] Advertising

bool StateManager::CanShowInterGeneral() const
{
    // Strictly greater: at exactly the limit the answer is still no.
    return intersGeneralTimeCounter > FirebaseRemoteConfigMgr::timeBetween2IntersGeneral;
}

bool StateManager::IsAvailableToResumeGameplay() const
{
    GameManager* board = GameManager::Find();
    if (!board || board->currentState == GameManager::GamePlayState::none) return false;
    // Null is tested first, as an unset StateGame handle would otherwise equal an unset current
    // screen.
    if (!_currentGameState || _currentGameState != StateGame) return false;
    for (GameState* p : _showingPopups) {
        const std::string& n = p->StateName();
        // A popup in its exit is still listed, so the answer stays no until that wait is over and
        // it leaves the stack.
        if (n == "Pause" || n == "BuyBooster" || n == "TimeUp") return false;
    }
    return true;
}

// [SECTION] Banner

void StateManager::OnOpenPopupActivateBannerAd(bool value)
{
    if (auto* list = BannerActions()) list->OnOpenPopupActivateBannerAd(value);
}

void StateManager::OnClosePopupUseBannerAd(int closeCount)
{
    if (auto* list = BannerActions()) list->OnClosePopupUseBannerAd(closeCount);
}

void StateManager::OnClosePopupUseBannerAdAtPosition(int position)
{
    if (auto* list = BannerActions()) list->OnClosePopupUseBannerAdAtPosition(position);
}
