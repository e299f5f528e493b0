// The loading screen, current from start-up: fills its bar, waits for the consent decision, then
// opens the home screen, or for a new player goes straight into the first level.
#pragma once

#include <optional>
#include <string>

#include "screens/GameState.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class StateLoading : public GameState {
public:
    /// scene: the progress bar (a filled image) and its percentage.
    engine::ui::Image* loadingImage = nullptr;
    engine::ui::Text* loadingText = nullptr;
    /// scene: the notice that progress will not be saved (hidden unless the store cannot write).
    engine::GameObject* saveNotice = nullptr;
    engine::ui::Text* saveNoticeText = nullptr;
    /// Seconds (game time) the notice stays up at least, so it can be read before the screen goes.
    static constexpr float SAVE_NOTICE_SECONDS = 3.0f;
    /// What the notice says, or nothing when progress is saved.
    static std::optional<std::string> SaveNotice();
    /// Seconds (game time) the bar takes to fill.
    float time = 1.5f;
    /// Seconds filled so far.
    float current = 0;
    /// Level review: the next level starts at once, past the home screen, as it does for a new
    /// player. Set by the app before the main scene loads.
    static inline bool playAtOnce = false;

    /// Always the plain entry: the screen is there before anything could animate.
    void OnEnter(bool isAnim) override;
    void Update() override;

    /// The bar is full (the screen may still be waiting for consent).
    bool IsBarFull() const { return _disableLoading; }
    /// The screen has handed over and no longer steps.
    bool IsFinished() const { return _finished; }

private:
    float _shown = 0;  // seconds on screen
    bool _disableLoading = false;
    bool _finished = false;
};
