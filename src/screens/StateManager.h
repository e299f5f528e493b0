// The screen state machine: one current screen, a stack of popups over it, the enter and exit
// animations between them, the touch shield while anything moves, the coin display, the banner's
// visibility in step with the popups, the back key, and the seconds since the last interstitial.
//
// Scene set-up: create the holder object inactive, add this component, fill `states`, `popups`,
// the direct handles, `Shield` and `coinDisplay`, then activate it: the first enable initialises
// every state and shows the loading screen.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"
#include "screens/GameState.h"

namespace engine::ui {
class Image;
}

class StateBuyBooster;
class StateGame;
class StateHome;
class StateLoading;
class StatePrebooster;
class StateTimeUp;

class StateManager : public AFramework::SingletonMono<StateManager> {
public:
    // [SECTION] Scene data
    /// The coin counter at the top of the screen, shown or hidden as a whole.
    engine::GameObject* coinDisplay = nullptr;
    /// The screens and the popups, each found by its object's name.
    std::vector<GameState*> states;
    std::vector<GameState*> popups;
    /// An invisible full-screen image that catches touches, on a layer above every state.
    engine::ui::Image* Shield = nullptr;

    // Direct handles on states other code reads. The popups whose own classes come later are held
    // as plain states.
    ::StateLoading* stateLoading = nullptr;
    ::StatePrebooster* StatePrebooster = nullptr;
    GameState* StateShop = nullptr;
    ::StateGame* StateGame = nullptr;
    ::StateHome* StateHome = nullptr;
    ::StateTimeUp* StateTimeUp = nullptr;
    ::StateBuyBooster* StateBuyBooster = nullptr;

    /// Game seconds since the general interstitial counter was last reset.
    float intersGeneralTimeCounter = 0;

    // [SECTION] Screens and popups
    /// Changes the current screen over 0.3 s. Refused while busy; a change to the current screen
    /// is logged as an error. A name no screen bears is a programming error: an assert in a debug
    /// build, an error naming the caller otherwise (and nothing changes).
    void LoadState(std::string name, std::source_location from = std::source_location::current());
    /// Opens a popup on top of the stack (a popup already open is not opened twice). A name no
    /// popup bears is treated as in LoadState.
    void LoadPopup(std::string name, bool hideBanner, bool registerBannerAction, bool showCoin,
                   std::source_location from = std::source_location::current());
    /// Closes the topmost popup.
    void ExitPopUp(bool registerBannerAction, bool showTopRightFunctionGame, bool showTopRightFunctionHome);
    /// Closes the named popup if it is open, wherever it is in the stack.
    void ExitPopupByName(std::string popupName, bool registerBannerAction, bool showTopRightFunctionGame,
                         bool showTopRightFunctionHome);
    /// Closes every open popup: the top one animates, the others vanish at once.
    void ExitPopUpAll();

    GameState* FindStateByName(std::string_view name) const;
    GameState* FindPopupByName(std::string_view name) const;
    /// Name of the current screen (empty before start-up).
    std::string CurrentStateName() const;
    GameState* CurrentGameState() const { return _currentGameState; }
    /// The open popups, bottom first.
    const std::vector<GameState*>& ShowingPopups() const { return _showingPopups; }
    bool IsPopupShowing(std::string_view name) const;
    /// True while a screen change or a popup's entry runs.
    bool IsBusy() const { return _isBusy; }

    // [SECTION] Shield and coin display
    void EnableShield();
    void DisableShield();
    bool IsShieldRaised() const;
    /// The coin display is visible exactly when the given state is the home screen.
    void CheckStateToDisplayCoin(GameState* gameState);
    /// One entry per open popup: whether it wants the coin display (top last).
    const std::vector<bool>& DisplayCoinActions() const { return _displayCoinActions; }

    // [SECTION] Advertising
    bool CanShowInter() const { return true; }
    /// True once the counter exceeds the remote "TimeBetween2IntersGeneral".
    bool CanShowInterGeneral() const;
    void ResetInterGeneralTimerCounter() { intersGeneralTimeCounter = 0; }
    float IntersGeneralTimeCounter() const { return intersGeneralTimeCounter; }
    /// Play may resume after an app-open ad: the board is not idle, the in-level screen is current
    /// and neither the pause, the buy-booster nor the time-up popup is open.
    bool IsAvailableToResumeGameplay() const;
    /// Banner bookkeeping against the ads façade's action list (nothing without a list).
    void OnOpenPopupActivateBannerAd(bool value);
    void OnClosePopupUseBannerAdAtPosition(int position);
    void OnClosePopupUseBannerAd(int closeCount);

    // [SECTION] Life cycle
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine C_LoadState(std::string name);
    engine::Routine C_LoadPopUp(std::string name, bool hideBanner, bool registerBannerAction, bool showCoin);
    engine::Routine C_ExitPopUp(bool registerBannerAction);
    engine::Routine C_ExitPopupByState(engine::WeakRef<GameState> popup, bool registerBannerAction);
    engine::Routine C_ExitPopUpAll();

    void StartUp();
    void SetCoinDisplay(bool visible);
    /// After a popup closes: the new top popup's wish, else the current screen's rule.
    void PopCoinAction();
    void ShowTopRightButtons(bool game, bool home);
    void RemoveShowingPopup(GameState* popup);

    std::vector<bool> _displayCoinActions;
    GameState* _currentGameState = nullptr;
    bool _isBusy = false;
    std::vector<GameState*> _showingPopups;
    bool _started = false;
};
