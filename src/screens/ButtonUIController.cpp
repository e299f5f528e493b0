#include "screens/ButtonUIController.h"

#include "board/HardLevelController.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

using Project::Scripts::Manager::HardLevelController;
using Project::Scripts::Manager::LevelDifficulty;

void ButtonUIController::OnBecomeVisible()
{
    LevelDifficulty difficulty = HardLevelController::GetLevelDifficulty();
    if (difficulty == LevelDifficulty::Normal || !hardLevelSpriteData) {
        if (difficulty != LevelDifficulty::Normal)
            engine::Log::Warning(engine::Log::Format("ButtonUIController on '", name(),
                                                     "' has no hard-level pictures; the button keeps its own"));
        ClearOverride();
        if (hardLevelTag) hardLevelTag->gameObject()->SetActive(false);
        return;
    }
    const bool super = difficulty == LevelDifficulty::Super;
    OverrideSprite(super ? hardLevelSpriteData->buttonSuperHardSprite : hardLevelSpriteData->buttonHardSprite);
    if (hardLevelTag) {
        hardLevelTag->sprite = super ? hardLevelSpriteData->tagSuperHardSprite : hardLevelSpriteData->tagHardSprite;
        hardLevelTag->gameObject()->SetActive(true);
    }
}

void ButtonUIController::OnBecomeInvisible()
{
    if (hardLevelTag) hardLevelTag->gameObject()->SetActive(false);
}

void ButtonUIController::OverrideSprite(const std::string& sprite)
{
    if (!buttonImg) return;
    if (!_overridden) _ownSprite = buttonImg->sprite;
    _overridden = true;
    buttonImg->sprite = sprite;
}

void ButtonUIController::ClearOverride()
{
    if (!buttonImg || !_overridden) return;
    buttonImg->sprite = _ownSprite;
    _overridden = false;
}
