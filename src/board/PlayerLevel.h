// The player's level index as the progress store keeps it: the one place the level code reads it.
#pragma once

namespace Project::Scripts::Manager {

/// The preference "level": levels cleared so far, which is also the zero-based index of the level
/// to play next (0 for a new player).
int PlayerLevelIndex();

}  // namespace Project::Scripts::Manager
