// How many pairs a level has and how many seconds its clock starts with: the custom-level
// document (remote value "CustomLevel", else the shipped "DefaultLevel" text) where it answers,
// built-in formulas and a built-in time table everywhere else. Levels are numbered from 1 here.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "board/CustomLevel.h"

namespace Project::Scripts::Manager {

class LevelManager {
public:
    /// Pairs of level N (600 for the tutorial level 1 and below; the level flow only books it).
    static int GetObjectCountByLevel(int level);
    /// Seconds on the clock at the start of level N (1 for the tutorial level 1 and below).
    static float GetTimeByLevel(int level);

    /// Loads the custom-level document on the first call of the process and never again: the
    /// remote value if it is JSON, else the shipped "DefaultLevel" text.
    static void LoadLevelDataIfNeed();
    /// False, with no document held, when `json` is empty or not JSON. Otherwise true, holding the
    /// tree under the top-level key "level" when there is one (other top-level keys are ignored).
    static bool GetCustomLevelData(std::string_view json);

    /// The name of the shipped text resource read when the remote document is unusable.
    static constexpr std::string_view DEFAULT_LEVEL_RESOURCE = "DefaultLevel";

    static std::unique_ptr<CustomLevel> CustomLevelData;
    static bool CustomLevelDataLoaded;

    /// Pairs of level N (2 and up) by the built-in rule, whatever the custom-level document says.
    static int BuiltInObjectCount(int level);

    /// Built-in times in seconds, used in turn from level 2 on.
    static constexpr std::array<float, 24> timeArray = {480, 360, 430, 370, 390, 420, 370, 360,
                                                        515, 620, 260, 315, 550, 340, 360, 315,
                                                        700, 436, 685, 800, 319, 555, 444, 470};
};

}  // namespace Project::Scripts::Manager
