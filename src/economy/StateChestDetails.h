// The chest details popup ("ChestDetail"): the home screen opens it on a chest that is not due
// yet. The level chest tells the level it opens at; the star chest shows its bar of stars.
//
// Scene set-up: as for every popup, the object carries its Canvas; the layout sets the fields.
#pragma once

#include <string>

#include "screens/GameState.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class StateChestDetails : public GameState {
public:
    /// Set by the home screen before it opens the popup: the level chest, else the star chest.
    static inline bool isLevelChest = true;
    /// The level chest's line; {0} is the level it opens at (the markup colours it green).
    static constexpr const char* LEVEL_DESCRIPTION = "Reach <color=#85A841>Level {0}</color>\nto open!";

    engine::ui::Text* title = nullptr;
    engine::ui::Image* chestImage = nullptr;
    std::string levelChestImg = "icon_chest";
    std::string starChestImg = "icon_star_chest";
    engine::ui::Text* levelDes = nullptr;
    /// The star chest's line (its text is the scene's).
    engine::ui::Text* starDes = nullptr;
    /// The star bar's group, its fill and its "350/1000".
    engine::GameObject* progress = nullptr;
    engine::ui::Image* progressFill = nullptr;
    engine::ui::Text* progressTxt = nullptr;

    /// The level chest's line for a chest that opens at `level` (shown as is).
    static std::string LevelDescription(int level);

    void OnEnter(bool isAnim) override;
    void OnCloseClicked();
};
