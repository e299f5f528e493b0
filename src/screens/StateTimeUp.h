// The time-up popup ("TimeUp"): the clock ran out. Its clock face offers 60 more seconds for coins
// or for a rewarded video; declining with stars earned turns it to its star face, which shows what
// will be lost; declining again fails the level.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "screens/GameState.h"

class PiggyBannerController;

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class StateTimeUp : public GameState {
public:
    /// Day record of the video continue.
    static constexpr std::string_view FREE_CONTINUE = "dailyFree";

    // [SECTION] Scene data
    /// The two faces: the continue offer and the stars about to be lost.
    engine::ui::RectTransform* ClockPart = nullptr;
    engine::ui::RectTransform* StarPart = nullptr;
    /// The video button's look while no video is ready, and while one is.
    std::string graySprite = "btn_grey";
    std::string videoSprite = "btn_purple";
    engine::ui::Text* SadStarQuantity = nullptr;
    engine::ui::RectTransform* StarImage = nullptr;
    engine::ui::Button* VideoContinue = nullptr;
    engine::ui::Text* TextCoinToContinue = nullptr;
    /// The piggy-bank banner under the popup, shown while the bank can be bought.
    PiggyBannerController* piggyBannerController = nullptr;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override;
    void OnKeyBack() override;
    /// The video button follows whether a rewarded video is ready.
    void Update() override;

    void OnVideoRewardClicked();
    void OnCoinClicked();
    void OnNoThanksClicked();
    /// Counts the video continues.
    void OnContinue();
    /// Closes the popup a moment after the continue.
    engine::Routine C_ExitThenContinue();
    /// The continue for coins as one change of the store: the coins, the fresh minute and the
    /// board saved with it. A kill or a failing write part-way leaves neither in the file: the
    /// coins stay and the level is where the time ran out.
    void ContinueForCoins(int cost);

    /// The star face is up (the player has declined once).
    bool IsStarFaceShown() const;
};
