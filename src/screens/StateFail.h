// The level-failed popup ("Fail"): restart the level, go home, or — after enough failures of the
// same level, as the remote fail options allow — skip it by a video or for coins, which counts the
// level as won.
#pragma once

#include "engine/routine/Routine.h"
#include "screens/GameState.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PlayerFailData;

class StateFail : public GameState {
public:
    // [SECTION] Scene data
    engine::ui::Button* BtnHome = nullptr;
    engine::ui::Button* BtnSkipByAds = nullptr;
    engine::ui::Button* BtnSkipByCoin = nullptr;
    engine::ui::Button* BtnRestart = nullptr;
    engine::ui::Text* SkipByCoinAmountText = nullptr;

    void OnEnter(bool isAnim) override;
    /// Records this failure and chooses between Home and the skip buttons.
    void UpdateUI();

    void OnRestartClicked();
    void OnHomeClicked();
    void OnSkipByVideo();
    void OnSkipByCoin();
    /// The level counts as won; the winning sequence takes over.
    void SkipLevel();

private:
    void Restart();
    engine::Routine C_GoHomeNextFrame();
    /// The board's failure record, taken on first use.
    PlayerFailData* _playerLevelFailData = nullptr;
};
