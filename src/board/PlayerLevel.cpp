#include "board/PlayerLevel.h"

#include "data/GameData.h"

namespace Project::Scripts::Manager {

// Through the progress store, the owner of "level", so that the level labels and the booster table
// always see the value it last wrote, with its default and its handling of a damaged entry.
int PlayerLevelIndex() { return GameData::GetCurrentLevel(); }

}  // namespace Project::Scripts::Manager
