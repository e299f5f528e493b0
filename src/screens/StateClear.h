// The level-won popup ("Clear"): the stars the level earned, the progress towards the next object
// pack, and the way on: Next (the next level, past a possible rating request or interstitial) or
// Home. With a chest ready only a highlighted Home is offered, since the chest opens there.
#pragma once

#include <string_view>

#include "engine/routine/Routine.h"
#include "screens/GameState.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class StateClear : public GameState {
public:
    /// Day record of the rating request.
    static constexpr std::string_view RATING_KEY = "RateShow";
    /// Entries of this popup since the app started (not saved).
    int count = 0;

    // [SECTION] Scene data
    engine::ui::Button* ButtonNext = nullptr;
    engine::ui::Button* ButtonHome = nullptr;
    /// The highlighted Home offered instead of Next and Home when a chest is ready.
    engine::ui::Button* ButtonHomeGreen = nullptr;
    engine::GameObject* RewardReady = nullptr;
    engine::ui::Text* levelCompleteText = nullptr;
    /// The stars the level earned.
    engine::ui::Text* starCountText = nullptr;
    engine::ui::Image* ProgressImage = nullptr;
    engine::ui::Text* ProgressText = nullptr;
    engine::GameObject* HasPackToUnlockPart = nullptr;
    engine::GameObject* NoPackToUnlockPart = nullptr;
    engine::GameObject* NewPackPart = nullptr;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override;
    void OnKeyBack() override;

    void OnNextClicked();
    void OnHomeClicked();
    /// The pack-unlock bar moves from the level before this one to this one.
    void IncreaseProgressAnimation();
    /// A chest waits: the star chest is full or the level chest's level has been reached.
    static bool IsChestReady();
    /// The pack-unlock text of a fraction: "%" and the whole per cent, halves to even.
    static std::string ProgressLabel(float fraction);

private:
    void GoToPrebooster();
    void SetTakesTouches(bool takes);
    engine::Routine C_GoHomeNextFrame();
};
