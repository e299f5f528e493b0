// The pre-level popup ("Prebooster"): the level number and Play, before a level. Opened from the
// home screen, the level-won popup and the rating popup to start the next level (isPlay), and from
// the pause popup to restart the current one. Its two holders choose lightning and extra time for
// the coming level; on the levels where each unlocks, opening it to play shows that booster's
// one-time lesson.
#pragma once

#include <cstdint>

#include "boosters/BoosterTutorialParts.h"
#include "screens/GameState.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace AFramework {
class UIChangeAdapterController;
}

class PreBoosterBlocker;
class PreBoosterHolder;

class StatePrebooster : public GameState {
public:
    enum class PreboosterType : std::int32_t { Lightning = 0, Time = 1 };

    // [SECTION] Scene data
    engine::ui::Text* title = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* playButton = nullptr;
    /// Where the two pre-level booster holders sit.
    engine::ui::RectTransform* boosterHolders = nullptr;
    /// The holders' locks and the two holders (lightning, extra time), refreshed on every opening.
    PreBoosterBlocker* blocker = nullptr;
    PreBoosterHolder* lightningHolder = nullptr;
    PreBoosterHolder* timeHolder = nullptr;
    /// The lightning and extra-time tutorials' cover, description, hand and lifted container.
    BoosterTutorialParts boosterTutorial;
    static constexpr int LIGHTNING_TUTORIAL_LEVEL = 14;
    static constexpr int TIME_TUTORIAL_LEVEL = 19;
    /// Told when the popup is shown and gone (the Play button's hard-level look listens).
    AFramework::UIChangeAdapterController* uiChangeAdapterController = nullptr;

    // [SECTION] Mode, set by whoever opens the popup
    /// Offer the close button (the home screen's Play); back to true on every exit.
    bool shouldShowClose = true;
    /// True: Play starts the next level. False: Play restarts the current one (pause popup).
    bool isPlay = true;
    void SetIsPlay(bool value) { isPlay = value; }
    void SetShouldShowClose(bool value) { shouldShowClose = value; }

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnPlayClicked();
    void OnCloseClicked();

    /// Real seconds between opening the in-level screen and starting the level on it.
    static constexpr float PLAY_DELAY_SECONDS = 0.5f;
};
