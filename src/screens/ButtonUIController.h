// The play button's hard-level look: on a hard or super-hard level the button takes the matching
// picture and shows a tag beside it; on a normal level it shows its own picture and no tag.
//
// Scene set-up: set `hardLevelSpriteData`, `buttonImg` and `hardLevelTag`, and list the button's
// object in the screen's UIChangeAdapterController.
#pragma once

#include <string>

#include "board/HardLevelSpriteData.h"
#include "engine/core/Object.h"
#include "framework/IuIChangeAdapter.h"

namespace engine::ui {
class Image;
}

class ButtonUIController : public engine::Component, public AFramework::IuIChangeAdapter {
public:
    /// scene: the hard-level pictures.
    const Project::Scripts::Manager::HardLevelSpriteData* hardLevelSpriteData = nullptr;
    /// scene: the button's picture.
    engine::ui::Image* buttonImg = nullptr;
    /// scene: the tag beside the button (its object is shown and hidden).
    engine::ui::Image* hardLevelTag = nullptr;

    /// Looks up the label of the level to play next and shows it.
    void OnBecomeVisible() override;
    /// Hides the tag.
    void OnBecomeInvisible() override;

    /// Whether the button shows a hard-level picture instead of its own.
    bool HasOverride() const { return _overridden; }

private:
    void OverrideSprite(const std::string& sprite);
    void ClearOverride();

    bool _overridden = false;
    std::string _ownSprite;  // the button's picture, kept while an override shows
};
