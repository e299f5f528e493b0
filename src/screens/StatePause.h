// The pause popup ("Pause") over a level: sound and vibration switches, rating, leaderboard, and
// the three ways out: close (play on), restart (through the pre-level popup) and home. Each way
// out may show an interstitial first, once the general interstitial counter allows one.
//
// Scene set-up: the layer's object carries a CanvasGroup (the popup fades as a whole); the sound
// and vibration buttons carry ButtonSound / ButtonVibrate over the images `Sound` and `Vibrate`.
#pragma once

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "screens/GameState.h"

namespace engine::ui {
class Image;
}

class StatePause : public GameState {
public:
    // [SECTION] Scene data
    /// Pictures (sprite names) of the two switches, and their images.
    std::string SoundOn, SoundOff, VibrateOn, VibrateOff;
    engine::ui::Image* Sound = nullptr;
    engine::ui::Image* Vibrate = nullptr;

    // [SECTION] Operations
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override;
    void OnKeyBack() override;

    /// Play on: the popup closes and the board resumes.
    void OnCloseClicked();
    /// The attempt ends and the pre-level popup opens over this one to start the level again.
    void OnRestartClicked();
    /// The popup closes and the home screen takes over on the next frame.
    void OnHomeClicked();
    void OnSoundClicked();
    void OnVibrateClicked();
    void OnRatingClicked();
    void OnLeaderboardClicked();
    /// Shows both switches as the settings stand.
    void UpdateFunctionButton();

    /// True from a way-out press until the popup opens again: a second press while an interstitial
    /// is on its way does nothing.
    bool IsLeaving() const { return _leaving; }

private:
    engine::Routine C_GoHome();
    bool _leaving = false;
};
