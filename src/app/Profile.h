// Profiles for review and tests.
#pragma once

namespace app {

/// Makes the stored progress that of a player who has cleared levels 1 … level − 1 in order:
/// the level index and the catalogue start index those clears give, past the first launch's welcome.
void StartProfileAtLevel(int level);

}  // namespace app
