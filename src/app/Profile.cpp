#include "app/Profile.h"

#include "board/LevelManager.h"
#include "data/GameData.h"
#include "data/PlayableRanges.h"

namespace app {

void StartProfileAtLevel(int level)
{
    using Project::Scripts::Manager::LevelManager;
    // One step per level cleared: a huge number from the command line would never finish.
    level = playable::Clamp("profile level", level, playable::MIN_LEVEL + 1, playable::MAX_LEVEL + 1);
    GameData::ForceUpdateLevel(0);
    // Someone who has cleared levels has been through the first launch's welcome.
    if (level > 1) GameData::FirstSplash();
    GameData::IncreaseStartIndex(-GameData::GetCurrentStartIndex());
    for (int cleared = 0; cleared < level - 1; ++cleared) {
        // What clearing level index `cleared` does to the progress (the level-won bookkeeping).
        GameData::IncreaseLevel();
        GameData::IncreaseStartIndex(LevelManager::GetObjectCountByLevel(cleared + 1) / 2);
    }
}

}  // namespace app
