#include "app/WindowFlow.h"

#include "board/ClockController.h"
#include "board/GameManager.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"
#include "screens/StateManager.h"

namespace app {

WindowFlow::Wait WindowFlow::Looking(GameManager& gm, StateManager& sm) const
{
    if (sm.IsBusy()) return Wait::None;
    if (sm.CurrentStateName() == "Home" && sm.ShowingPopups().empty()) return Wait::Home;
    // The result popups open once the clock has turned the time left into stars.
    if (gm.isComplete && !sm.ShowingPopups().empty()) return Wait::Won;
    if (gm.ClockController && gm.ClockController->isTimeUp && sm.IsPopupShowing("TimeUp")) return Wait::TimeUp;
    return Wait::None;
}

void WindowFlow::Tick()
{
    engine::Scene* scene = engine::Scene::ActivePtr();
    if (!scene) return;
    if (!_gm) _gm = scene->FindObjectOfType<GameManager>();
    if (!_sm) _sm = scene->FindObjectOfType<StateManager>();
    GameManager* gm = _gm.Get();
    StateManager* sm = _sm.Get();
    if (!gm || !sm) return;

    const double now = _engine.time().unscaledTime;
    Wait w = Looking(*gm, *sm);
    if (w != _wait) {
        _wait = w;
        _since = now;
        return;
    }
    if (w == Wait::None || now - _since < (w == Wait::Home ? HOME_DELAY : RESULT_DELAY)) return;
    _wait = Wait::None;
    switch (w) {
        case Wait::Home:
            // What the home screen's Play button does.
            sm->LoadState("Game");
            gm->OnPlayClicked();
            break;
        case Wait::Won:
        case Wait::TimeUp:
            // What the result popups' buttons do: Next after a win; after a time-up, decline, then Restart.
            sm->ExitPopUpAll();
            if (w == Wait::Won)
                gm->OnGameToNext();
            else
                gm->OnFailed();
            gm->OnRestart();
            gm->StartNewLevel();
            break;
        case Wait::None: break;
    }
}

}  // namespace app
