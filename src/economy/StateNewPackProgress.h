// The new-pack progress popup ("NewPackProgress"): the bar of cleared levels toward the next object
// pack fills from the last count to this one; once it is full the pack is unlocked (the store's
// counts, and the catalogue's newest pack), and the unlock popup "NewPack" follows.
//
// Scene set-up: as for every popup, the object carries its Canvas; the layout sets the fields.
#pragma once

#include <string>

#include "screens/GameState.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class StateNewPackProgress : public GameState {
public:
    // [SECTION] Scene data
    engine::ui::RectTransform* ProgressParent = nullptr;
    /// The bar's group, faded in after the panel.
    engine::ui::CanvasGroup* ProgressCvg = nullptr;
    /// The bar (filled) and its percentage.
    engine::ui::Image* ProgressImage = nullptr;
    engine::ui::Text* ProgressText = nullptr;

    /// Real seconds from the entry to the unlock popup.
    static constexpr float SHOW_SECONDS = 2.2f;

    /// The percentage as the bar shows it: the percent sign first, then the whole percent nearest
    /// to `fraction` (halves to the even neighbour): "%40".
    static std::string ProgressLabel(float fraction);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

private:
    void SetProgress(float fraction);
    /// Unlocks the next pack: the counts in the store, the level it came with, the catalogue.
    static void UnlockPack();
};
