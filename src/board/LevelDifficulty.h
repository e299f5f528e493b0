// The label a level carries on the play button; it changes the look only.
#pragma once

#include <cstdint>

namespace Project::Scripts::Manager {

enum class LevelDifficulty : std::int32_t { Normal = 0, Hard = 1, Super = 2 };

}  // namespace Project::Scripts::Manager
