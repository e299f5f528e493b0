#include "board/PlayerLevel.h"

#include "engine/storage/PreferenceStore.h"

namespace Project::Scripts::Manager {

// Read straight from the store, under the key the progress store owns, so that the level labels
// and the booster table always see the value the progress store last wrote.
int PlayerLevelIndex() { return engine::PreferenceStore::Current().GetInt("level", 0); }

}  // namespace Project::Scripts::Manager
